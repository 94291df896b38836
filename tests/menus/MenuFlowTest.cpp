// The child's way through the menus, played through the game with scripted input: from the main
// menu through a truck and a world to a level and back, and the back key walking back the way the
// child came.
#include <sys/wait.h>

#include <cstdlib>

#include "MenuRun.h"
#include "audio/SoundManager.h"
#include "menus/LevelSelectManager.h"
#include "menus/UIManager.h"
#include "platform/input/Input.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/UserData.h"

namespace menu_test {
namespace {

// Pages turned by swipes or by the arrow keys: four steps to the truck, `world` steps to the world.
struct Route {
    bool swipes;
    int world;
    std::string theme;
    std::string PrintName() const { return (swipes ? "Swipes" : "Keys") + std::string("ToWorld") + std::to_string(world); }
};
void PrintTo(const Route& r, std::ostream* os) { *os << r.PrintName(); }

json TurnPages(double& at, int count, bool swipes) {
    json steps = json::array();
    for (int i = 0; i < count; ++i, at += 0.6) {
        if (swipes)
            for (const json& s : Swipe(at, true)) steps.push_back(s);
        else
            steps.push_back(Tap(at, "key:Right"));
    }
    return steps;
}

class ThroughTheMenus : public ::testing::TestWithParam<Route> {};

// From an empty data folder: main menu, truck page 3, a world, level 1 of the grid.
TEST_P(ThroughTheMenus, StoresTheTruckAndTheWorldAndOpensTheWorldsGrid) {
    const Route route = GetParam();
    double at = 1.0;
    json script = json::array({Tap(0.5, "ui:PlayButton")});
    for (const json& s : TurnPages(at, 3, route.swipes)) script.push_back(s);
    script.push_back(Tap(at += 0.2, "ui:SelectButton"));
    at += 0.8;
    for (const json& s : TurnPages(at, route.world, route.swipes)) script.push_back(s);
    script.push_back(Tap(at += 0.2, "ui:SelectButton"));
    const double grid = at += 0.8;
    script.push_back(Tap(at += 0.2, "ui:Level1"));
    MenuRunOptions o;
    o.script = script;
    MenuRun run(o);

    ASSERT_TRUE(run.RunUntil(grid));
    ASSERT_EQ(run.scene(), "LevelSelect");
    EXPECT_EQ(run.world().Find("Background")->GetComponent<Image>()->sprite, "ThemeBackgrounds/" + route.theme);
    ASSERT_TRUE(run.RunUntil(at + 0.5));
    json report = run.Report();
    json scenes = {"MainMenu", "CarSelect", "ThemeSelect", "LevelSelect", route.theme + "1"};
    EXPECT_EQ(report["scenes"], scenes);
    EXPECT_EQ(report["preferences"]["SelectedCar"], 4);
    EXPECT_EQ(report["preferences"]["SelectedTheme"], route.theme);
    EXPECT_EQ(report["preferences"]["CurrPageNumber"], 3);
    // Stored at each page change; a world chosen on the first page leaves it absent, which reads 0.
    EXPECT_EQ(report["preferences"].value("CurrThemeNumber", 0), route.world);
    json events = json::array({{"car_selected", "car4"}, {"theme_selected", route.theme == "Usa" ? "usa" : "desert"}});
    EXPECT_EQ(report["events"], events);
}

INSTANTIATE_TEST_SUITE_P(PagesTurned, ThroughTheMenus,
                         ::testing::Values(Route{true, 0, "Usa"}, Route{false, 0, "Usa"}, Route{true, 2, "Desert"},
                                           Route{false, 2, "Desert"}),
                         [](const auto& info) { return info.param.PrintName(); });

// The whole loop: main menu, truck 4, the first world, level 1 driven to its completed panel (the
// gas held, a jump now and then), its menu button, and back on the grid with level 1 passed and
// level 2 next.
TEST(WholeLoop, FromTheMainMenuThroughALevelBackToTheGrid) {
    MenuRunOptions o;
    double at = 1.0;
    o.script = json::array({Tap(0.5, "ui:PlayButton")});
    for (const json& s : TurnPages(at, 3, true)) o.script.push_back(s);
    o.script.push_back(Tap(at += 0.2, "ui:SelectButton"));
    o.script.push_back(Tap(at += 0.8, "ui:SelectButton"));
    o.script.push_back(Tap(at += 0.8, "ui:Level1"));
    const double driveFrom = at + 1.5, leaveAt = driveFrom + 100;  // Usa1 completes in about 75 s
    o.script.push_back({{"at", driveFrom}, {"press", "ui:GasPedal"}});
    for (double jump = driveFrom + 10; jump < driveFrom + 90; jump += 10) o.script.push_back(Tap(jump, "ui:JumpButton"));
    o.script.push_back({{"at", driveFrom + 90}, {"release", "ui:GasPedal"}});
    o.script.push_back(Tap(leaveAt, "ui:CompletedMenu"));
    MenuRun run(o);
    ASSERT_TRUE(run.RunUntil(0.4));
    AudioSource* music = SoundManager::instance->backgroundMusicPlayer.get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying()) << "the menu tune";
    ASSERT_TRUE(run.RunUntil(at - 0.1));
    EXPECT_EQ(run.scene(), "LevelSelect");
    EXPECT_TRUE(music->isPlaying()) << "on through every menu";
    ASSERT_TRUE(run.RunUntil(at + 3));
    ASSERT_EQ(run.scene(), "Usa1");
    EXPECT_FALSE(music->isPlaying()) << "no tune while driving";
    EXPECT_EQ(SoundManager::instance->backgroundMusicPlayer.get(), music) << "the first scene's service, still";

    ASSERT_TRUE(run.RunUntil(leaveAt - 0.1));
    ASSERT_EQ(run.Report()["level"]["state"], "completed");
    ASSERT_TRUE(run.RunUntil(leaveAt + 0.5));
    ASSERT_EQ(run.scene(), "LevelSelect");
    EXPECT_TRUE(music->isPlaying()) << "the tune is back with the menus";
    auto* grid = run.world().FindObjectOfType<LevelSelectManager>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(run.world().Find("Level1")->GetComponent<Image>()->sprite, "ui/menu/LevelPassed");
    EXPECT_EQ(run.world().Find("Level2")->GetComponent<Image>()->sprite, "ui/menu/LevelNext");
    EXPECT_EQ(run.world().Find("Level3")->GetComponent<Image>()->sprite, "ui/menu/LevelPending");
    EXPECT_EQ(run.Report()["scenes"], json({"MainMenu", "CarSelect", "ThemeSelect", "LevelSelect", "Usa1", "LevelSelect"}));
}

// The back key, in each menu: one scene back in the build's order; in the main menu it quits.
struct BackKeyCase {
    std::string from;
    std::string to;  // empty: the program quits
};
void PrintTo(const BackKeyCase& c, std::ostream* os) { *os << c.from; }

class BackKey : public ::testing::TestWithParam<BackKeyCase> {};

TEST_P(BackKey, GoesOneSceneBackOrQuitsInTheFirst) {
    MenuRunOptions o;
    o.scene = GetParam().from;
    o.script = json::array({Tap(0.5, "key:Escape")});
    MenuRun run(o);
    const bool running = run.RunUntil(1.0);
    if (GetParam().to.empty()) {
        EXPECT_FALSE(running);
        EXPECT_TRUE(Application::QuitRequested());
        EXPECT_EQ(run.scene(), GetParam().from);
    } else {
        EXPECT_TRUE(running);
        EXPECT_EQ(run.scene(), GetParam().to);
        EXPECT_EQ(run.Report()["scenes"].size(), 2u) << "one step back, not two";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMenu, BackKey,
                         ::testing::Values(BackKeyCase{"MainMenu", ""}, BackKeyCase{"CarSelect", "MainMenu"},
                                           BackKeyCase{"ThemeSelect", "CarSelect"}, BackKeyCase{"LevelSelect", "ThemeSelect"}),
                         [](const auto& info) { return info.param.from; });

// Every menu scene has its hub, the grown-ups' pages too: each clears a kid-car ride that was won
// but not driven and takes one finger at a time.
TEST(MenuScenes, EveryOneHasItsHub) {
    for (const char* scene : {"MainMenu", "CarSelect", "ThemeSelect", "LevelSelect", "DailySpin", "ParentsPage", "MoreApps"}) {
        SCOPED_TRACE(scene);
        MenuRunOptions o;
        o.scene = scene;
        o.preferences = {{"SpinWheelUsed", 1}};
        MenuRun run(o);
        ASSERT_TRUE(run.Frames(2));
        EXPECT_EQ(run.world().FindObjectsOfType<UIManager>().size(), 1u);
        EXPECT_NE(run.world().FindWithTag("UIManager"), nullptr);
        EXPECT_EQ(PlayerPrefs::GetInt("SpinWheelUsed"), 0);
        EXPECT_FALSE(Input::multiTouchEnabled);
    }
}

// The back arrows lead where the back key does; the truck picker's also reports itself.
TEST(BackButton, OfEachPickerAndTheGridGoesOneMenuBack) {
    struct Case {
        std::string from, to;
        json events;
    };
    for (const Case& c : {Case{"CarSelect", "MainMenu", json::array({{"back_button_clicked", "cars_selection_page_back_button"}})},
                          Case{"ThemeSelect", "CarSelect", json::array()}, Case{"LevelSelect", "ThemeSelect", json::array()}}) {
        SCOPED_TRACE(c.from);
        MenuRunOptions o;
        o.scene = c.from;
        o.script = json::array({Tap(0.5, "ui:BackButton")});
        MenuRun run(o);
        ASSERT_TRUE(run.RunUntil(1.0));
        EXPECT_EQ(run.scene(), c.to);
        EXPECT_EQ(run.Report()["events"], c.events);
    }
}

TEST(CoinCounter, ShowsTheStoredTotalInEveryMenuThatHasOne) {
    for (const char* scene : {"CarSelect", "ThemeSelect", "LevelSelect"}) {
        SCOPED_TRACE(scene);
        MenuRunOptions o;
        o.scene = scene;
        o.preferences = {{"CoinCount", 137}};
        MenuRun run(o);
        ASSERT_TRUE(run.Frames(2));
        EXPECT_EQ(run.world().Find("CoinCount")->GetComponent<Text>()->text, "137");
    }
}

// The program itself: started with no scene it opens the main menu, and the back key there ends it
// with status 0 and its report.
TEST(BackKey, InTheMainMenuEndsTheProgramWithStatusZero) {
    test_support::TempDir dir("menus-quit");
    dir.Write("input.json", R"([{"at": 0.5, "tap": "key:Escape"}])");
    const std::string command = std::string(BONERALLY_BINARY_DIR) + "/bonerally --headless --seconds 5 --report --input " +
                                (dir / "input.json").string() + " --data-dir " + (dir / "data").string() + " > " +
                                (dir / "out").string() + " 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream out(dir / "out");
    std::string last, line;
    while (std::getline(out, line)) last = line;
    json report = json::parse(last);
    EXPECT_EQ(report["scenes"], json({"MainMenu"}));
    EXPECT_LT(report["frames"].get<int>(), 60) << "it stopped at the key, long before the run's 5 s";
}

}  // namespace
}  // namespace menu_test
