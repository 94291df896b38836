// The daily prize wheel as the game ships it: when it may be spun (12 hours on the services'
// clock), the spin coming to rest on each car and starting that car's ride in a level of a world
// other than Usa, one spin for a quick double press, the way back while it turns, and bad input.
#include <set>

#include "MenuRun.h"
#include "MenuWorld.h"
#include "menus/SpinTheWheel.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLoader.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/PreferenceKeys.h"

namespace menu_test {
namespace {

const std::vector<std::string> kRideWorlds = {"Rainforest", "Desert", "Himalayans", "GreatWall", "Russia"};

struct Visit {
    std::string name;
    json stored;  // "SpinWheelDate", or null
    bool ready;
    std::string logged;
    DateTime now = StartOfTests();
    bool countsFromNow = false;  // a date later than now is stored as now
};
void PrintTo(const Visit& v, std::ostream* os) { *os << v.name; }

class WheelVisit : public ::testing::TestWithParam<Visit> {};

// A ready wheel shows the wheel and a spin button that spins; otherwise the notice and the cover
// show and the button does nothing.
TEST_P(WheelVisit, ShowsTheWheelOrTheNotice) {
    const Visit v = GetParam();
    MenuRunOptions o;
    o.scene = "DailySpin";
    if (!v.stored.is_null()) o.preferences[prefs::SpinWheelDate] = v.stored;
    o.script = json::array({Tap(0.5, "ui:SpinButton")});
    o.now = v.now;
    MenuRun run(o);
    ASSERT_TRUE(run.Frames(1));
    EXPECT_EQ(run.world().Find("ComeBackLater") != nullptr, !v.ready);
    EXPECT_EQ(run.world().Find("Cover") != nullptr, !v.ready);
    EXPECT_EQ(run.world().Find("SpinButton")->GetComponent<Button>()->interactable(), v.ready);
    EXPECT_EQ(Log::Count("SPIIIIIIN"), v.ready ? 1u : 0u);
    if (!v.logged.empty()) {
        EXPECT_EQ(Log::Count(v.logged), 1u);
    }
    ASSERT_TRUE(run.RunUntil(1.0));
    const json report = run.Report();
    EXPECT_EQ(report["events"], v.ready ? json::array({{"spin_wheel", "daily"}}) : json::array());
    EXPECT_EQ(report["preferences"][prefs::SpinWheelDate], v.ready || v.countsFromNow ? json(v.now.ToString()) : v.stored)
        << "the 12 hours count from the press, or from now for a spin later than now";
    EXPECT_EQ(run.world().Find("BackButton") != nullptr, !v.ready) << "hidden while the wheel turns";
}

const DateTime kNow = StartOfTests();
INSTANTIATE_TEST_SUITE_P(
    Visits, WheelVisit,
    ::testing::Values(Visit{"FirstVisit", nullptr, true, ""}, Visit{"ElevenFiftyNineAfter", kNow.AddSeconds(-(11 * 3600 + 59 * 60)).ToString(), false, ""},
                      Visit{"TwelveHoursAfter", kNow.AddSeconds(-12 * 3600).ToString(), true, ""},
                      Visit{"SpunInTheFuture", kNow.AddSeconds(3600).ToString(), false, "is later than now", kNow, true},
                      Visit{"SpunYearsAhead", DateTime{2099, 12, 31, 23, 59, 59}.ToString(), false, "is later than now", kNow, true},
                      Visit{"ClockBeforeTheDefaultDate", nullptr, true, "", DateTime{1990, 1, 1, 0, 0, 0}},
                      Visit{"ClockResetAfterASpin", kNow.ToString(), false, "is later than now", DateTime{1990, 1, 1, 0, 0, 0}, true},
                      Visit{"UnreadableDate", "yesterday-ish", true, "SpinWheelDate 'yesterday-ish' is no date"},
                      Visit{"UnreadableAndLongDate", std::string(1000, '9'), true, "SpinWheelDate '9999999999999999999999999999999999999999... (1000 bytes)' is no date"}),
    [](const auto& info) { return info.param.name; });

// The wheel in a build that has the rides' levels (stand-ins without a hub), and the menus.
class Wheel : public MenuWorld {
protected:
    Wheel() {
        std::vector<SceneEntry> build = {Menu("MainMenu"), Menu("ThemeSelect"), Shipped("DailySpin")};
        for (const std::string& world : kRideWorlds)
            for (int level = 1; level <= 9; ++level) build.push_back(Level(world + std::to_string(level)));
        build.push_back(Level("Usa1"));
        SetBuild(std::move(build));
        DateTime::SetClock([] { return StartOfTests(); });
    }
    ~Wheel() override { DateTime::SetClock({}); }
    static SceneEntry Shipped(const std::string& name) {
        return {name, [name](World& w) { ContentLoader::BuildScene(w, ContentLoader::contentRoot() / "scenes" / (name + ".json")); }};
    }
    // From the main menu, so that its sound service (steady tones) plays on in the wheel's scene.
    SpinTheWheel& OpenWheel() {
        if (!SoundManager::instance.get()) Open("MainMenu");
        Open("DailySpin");
        return *world.FindObjectOfType<SpinTheWheel>();
    }
    float DiscRotation() { return world.Find("Disc")->transform().localRotation(); }
    // Frames until the scene changes or `seconds` pass; the seconds it took.
    double RunUntilLeaving(double seconds) {
        const std::string here = Scene();
        int frames = 0;
        for (; frames < seconds * 60 && Scene() == here; ++frames) Frames(1);
        return frames / 60.0;
    }
};

struct Landing {
    int car;
};
void PrintTo(const Landing& l, std::ostream* os) { *os << "Car" << l.car; }

class WheelLanding : public Wheel, public ::testing::WithParamInterface<Landing> {};

// The spin that the trigger "CarN" plays comes to rest with car N under the pointer, then the won
// car shows and about 3.5 seconds after the stop its ride starts.
TEST_P(WheelLanding, RestsOnTheCarAndStartsItsRide) {
    const int n = GetParam().car;
    SpinTheWheel& wheel = OpenWheel();
    wheel.GetComponent<Animator>()->SetTrigger("Car" + std::to_string(n));
    Frames(1);
    ASSERT_EQ(wheel.GetComponent<Animator>()->currentState(), "SpinCar" + std::to_string(n));
    // The spin lasts about 4 seconds; a second later the won car shows, 2.5 seconds after that
    // its ride starts.
    int frames = 1;
    for (; !world.Find("WonCar") && frames < 8 * 60; ++frames) Frames(1);
    EXPECT_NEAR(frames / 60.0, 3.98 + 1.0, 0.04);
    float rest = std::fmod(DiscRotation(), 360.0f);
    if (rest < 0) rest += 360;
    EXPECT_NEAR(rest, (n - 1) * 45.0f, 0.01f) << "segment N sits (N - 1) x 45 degrees clockwise from the top";
    EXPECT_LT(DiscRotation(), -4 * 360.0f) << "several whole turns clockwise";
    ASSERT_TRUE(world.Find("WonCar"));
    EXPECT_TRUE(world.Find("Cover"));
    EXPECT_EQ(world.Find("WonCar")->GetComponent<Image>()->sprite, "KidCarsUI/KidCar" + std::to_string(n));
    EXPECT_TRUE(SoundManager::instance->backgroundMusicPlayer->isPlaying());
    EXPECT_NEAR(RunUntilLeaving(3), 2.5, 0.04);
    EXPECT_EQ(PlayerPrefs::GetInt(prefs::SpinWheelUsed), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(prefs::KidCarSelectedSpin), n);
    EXPECT_EQ(PlayerPrefs::GetString(prefs::KidCarSelected), "Car" + std::to_string(n));
    const std::string level = Scene();
    ASSERT_GE(level.size(), 2u);
    EXPECT_NE(std::find(kRideWorlds.begin(), kRideWorlds.end(), level.substr(0, level.size() - 1)), kRideWorlds.end()) << level;
    EXPECT_TRUE(Input::multiTouchEnabled) << "driving takes several fingers";
    EXPECT_FALSE(SoundManager::instance->backgroundMusicPlayer->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(EveryCar, WheelLanding, ::testing::Values(Landing{1}, Landing{2}, Landing{3}, Landing{4}, Landing{5}, Landing{6}, Landing{7}, Landing{8}),
                         [](const auto& info) { return "Car" + std::to_string(info.param.car); });

// Rides go to every world but Usa, levels 1 to 9 only; "SelectedTheme" and "SelectedCar" stay.
TEST_F(Wheel, RidesGoToEveryWorldButUsaAndLevelsOneToNine) {
    PlayerPrefs::SetString(prefs::SelectedTheme, "Usa");
    PlayerPrefs::SetInt(prefs::SelectedCar, 3);
    std::set<std::string> worlds;
    std::set<char> levels;
    for (int ride = 0; ride < 120; ++ride) {
        OpenWheel().LoadCar("Car2");
        RunUntilLeaving(4);
        const std::string level = Scene();
        worlds.insert(level.substr(0, level.size() - 1));
        levels.insert(level.back());
    }
    EXPECT_EQ(worlds, std::set<std::string>(kRideWorlds.begin(), kRideWorlds.end()));
    EXPECT_EQ(levels, (std::set<char>{'1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    EXPECT_EQ(PlayerPrefs::GetString(prefs::SelectedTheme), "Usa");
    EXPECT_EQ(PlayerPrefs::GetInt(prefs::SelectedCar), 3);
}

// Two presses: one spin. The first makes the button unpressable; a second in the same moment finds
// the wheel spun.
// A spin date later than now (the clock set back, a flight west across time zones, or a date far
// ahead in the file) counts as now and is stored so: the wheel opens 12 hours later at most, not
// at that date plus 12 hours. A flight east only brings the wheel sooner.
TEST_F(Wheel, ASpinDateLaterThanNowOpensTheWheelTwelveHoursLaterAtMost) {
    DateTime now = StartOfTests();
    DateTime::SetClock([&now] { return now; });
    for (const DateTime stored : {StartOfTests().AddSeconds(5 * 3600), DateTime{2099, 12, 31, 23, 59, 59}}) {
        SCOPED_TRACE(stored.ToString());
        PlayerPrefs::SetString(prefs::SpinWheelDate, stored.ToString());
        now = StartOfTests();
        EXPECT_FALSE(OpenWheel().available());
        EXPECT_EQ(PlayerPrefs::GetString(prefs::SpinWheelDate), now.ToString());
        now = StartOfTests().AddSeconds(11 * 3600 + 59 * 60);
        EXPECT_FALSE(OpenWheel().available());
        now = StartOfTests().AddSeconds(12 * 3600);
        EXPECT_TRUE(OpenWheel().available());
    }
    // Spun, then a flight east of nine hours an hour later: three hours on the device's clock later.
    PlayerPrefs::SetString(prefs::SpinWheelDate, StartOfTests().ToString());
    now = StartOfTests().AddSeconds(10 * 3600 + 3 * 3600);
    EXPECT_TRUE(OpenWheel().available());
}

TEST_F(Wheel, APressedTwiceSpinsOnce) {
    SpinTheWheel& wheel = OpenWheel();
    Button* spin = world.Find("SpinButton")->GetComponent<Button>();
    spin->onClick.Invoke();
    spin->onClick.Invoke();
    EXPECT_FALSE(spin->interactable());
    EXPECT_EQ(UsageEvents::reported(), (std::vector<std::pair<std::string, std::string>>{{"spin_wheel", "daily"}}));
    Frames(1);
    const std::string state = wheel.GetComponent<Animator>()->currentState();
    EXPECT_EQ(state.rfind("SpinCar", 0), 0u) << state;
    Frames(60);
    EXPECT_EQ(wheel.GetComponent<Animator>()->currentState(), state) << "no second spin restarts it";
}

// Back while the wheel turns returns to where the wheel was opened from, with no ride; the spin
// counts, so coming back at once shows the notice.
TEST_F(Wheel, BackWhileItTurnsLeavesWithoutARideAndTheSpinCounts) {
    PlayerPrefs::SetString(prefs::LastScene, "MainMenu");
    OpenWheel();
    world.Find("SpinButton")->GetComponent<Button>()->onClick.Invoke();
    Frames(90);
    Frames(1, [](InputState& s) {
        s.KeyDown(KeyCode::Escape);
        s.KeyUp(KeyCode::Escape);
    });
    Frames(1);
    EXPECT_EQ(Scene(), "MainMenu");
    Frames(400);
    EXPECT_EQ(Scene(), "MainMenu") << "no ride after all";
    EXPECT_EQ(PlayerPrefs::GetInt(prefs::SpinWheelUsed), 0);
    EXPECT_EQ(PlayerPrefs::GetString(prefs::SpinWheelDate), StartOfTests().ToString());
    SpinTheWheel& again = OpenWheel();
    EXPECT_FALSE(again.available());
    EXPECT_TRUE(world.Find("ComeBackLater"));
}

// A won car without its picture (here a name that is no car's): one log line, the ride goes on.
// A name that does not end in a digit counts as car 1.
TEST_F(Wheel, APrizeWithoutItsPictureStillRides) {
    OpenWheel().LoadCar("CarX");
    Frames(70);
    EXPECT_FALSE(world.Find("WonCar"));
    EXPECT_TRUE(world.Find("Cover"));
    EXPECT_EQ(Log::Count("No picture KidCarsUI/KidCarX"), 1u);
    EXPECT_GT(RunUntilLeaving(3), 0);
    EXPECT_NE(Scene(), "DailySpin");
    EXPECT_EQ(PlayerPrefs::GetInt(prefs::KidCarSelectedSpin), 1);
}

// In a build without the ride's level, the child stays with the prize and can go back.
TEST_F(Wheel, ARideToALevelNotBuiltStaysAndShowsTheWayBack) {
    SetBuild({Menu("MainMenu"), Menu("ThemeSelect"), Shipped("DailySpin")});
    OpenWheel().LoadCar("Car4");
    Frames(4 * 60);
    EXPECT_EQ(Scene(), "DailySpin");
    EXPECT_EQ(Log::Count("in the build; the ride stays on the prize wheel"), 1u);
    EXPECT_TRUE(world.Find("BackButton"));
    EXPECT_TRUE(SoundManager::instance->backgroundMusicPlayer->isPlaying());
}

}  // namespace
}  // namespace menu_test
