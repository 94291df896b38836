// The menu hub on scenes written inline: what it does when a menu comes up, where each operation
// leads, the back key, the choices and counters it stores, and the menu tune.
#include "MenuWorld.h"
#include "menus/RateButtonIOS.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/PagedScroller.h"
#include "progress/PreferenceKeys.h"

namespace menu_test {
namespace {

using Events = std::vector<std::pair<std::string, std::string>>;

// Adds nothing to MenuWorld; it only gives these tests a group name of their own.
class MenuHub : public MenuWorld {};

TEST_F(MenuHub, TheFirstSceneAsksForSixtyFramesAndFixesTheFirstStart) {
    SetBuild({Menu("MainMenu"), Menu("CarSelect")});
    // The frame rate, the spin wheel flag and multi-touch all start at the opposite of what is
    // expected, so the checks below can only pass if opening the menu changed them.
    Application::SetTargetFrameRate(-1);
    PlayerPrefs::SetInt(prefs::SpinWheelUsed, 1);
    Input::multiTouchEnabled = true;
    DateTime::SetClock([] { return DateTime{2027, 5, 4, 15, 30, 0}; });
    Open("MainMenu");
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_FALSE(Input::multiTouchEnabled) << "menus take one finger at a time";
    EXPECT_EQ(PlayerPrefs::GetInt(prefs::SpinWheelUsed), 0) << "a won ride never carries into the menus";
    EXPECT_EQ(PlayerPrefs::GetString(prefs::DateInitialized), "5/4/2027 3:30:00 PM");
    EXPECT_EQ(UserData::instance, nullptr) << "the first scene reads no progress";

    // The date of the first start stays fixed; every later menu reads the progress file.
    DateTime::SetClock([] { return DateTime{2027, 5, 6, 9, 0, 0}; });
    UserData::instance = nullptr;
    { UserData maker; }
    UserData::instance->UnlockLevel("Desert", 3);
    // With the instance dropped after the unlock, a non-null one later proves that opening
    // CarSelect loaded the progress, and level status 1 that it came from the stored record.
    UserData::instance = nullptr;
    PlayerPrefs::SetInt(prefs::SpinWheelUsed, 1);
    world.scenes().LoadScene("CarSelect");
    Frames(2);
    EXPECT_EQ(PlayerPrefs::GetString(prefs::DateInitialized), "5/4/2027 3:30:00 PM");
    // From 15:30 on May 4 to 9:00 on May 6 is 41.5 hours, and 41.5 / 24 = 1.729 days: the fraction
    // is kept, not cut to whole days.
    EXPECT_NEAR(UIManager::GetDaysPassed(), 1.729, 0.001);
    EXPECT_NEAR(UIManager::GetHoursPassed(), 41.5, 1e-9);
    ASSERT_NE(UserData::instance, nullptr);
    EXPECT_EQ(UserData::instance->GetLevelStatus("Desert", 3), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(prefs::SpinWheelUsed), 0);
    // The clock is shared by the whole program, so the fixed one is taken out again at the end.
    DateTime::SetClock({});
}

// The scene name is the stored world followed by the level's name, so Russia and 3 give Russia3.
// Only level 8 of the two cases reports an event, with the world in lower case.
TEST_F(MenuHub, LoadLevelStartsTheStoredWorldsLevelAndReportsTheEighth) {
    struct Case {
        std::string name;
        std::string scene;
        Events events;
    };
    for (const Case& c : {Case{"3", "Russia3", {}}, Case{"8", "Russia8", {{"level8_selected", "russia"}}}}) {
        SCOPED_TRACE(c.name);
        // Reported events pile up across the loop, and the comparison below is with the exact
        // list.
        UsageEvents::ClearReported();
        SetBuild({Menu("MainMenu"), Menu("LevelSelect"), Level("Russia3"), Level("Russia8")});
        PlayerPrefs::SetString(prefs::SelectedTheme, "Russia");
        Open("LevelSelect");
        AudioSource* music = SoundManager::instance->backgroundMusicPlayer.get();
        ASSERT_TRUE(music->isPlaying());
        Hub().LoadLevel(c.name);
        // Checked before a frame has run: LoadLevel itself switches touch and tune, while the
        // scene changes in the next frame.
        EXPECT_TRUE(Input::multiTouchEnabled) << "driving takes several fingers";
        EXPECT_FALSE(music->isPlaying());
        Frames(1);
        EXPECT_EQ(Scene(), c.scene);
        EXPECT_EQ(UsageEvents::reported(), c.events);
    }
}

// A level the build does not have yet (the other worlds' levels come later) leaves the child on
// the grid with the tune on, instead of a silent grid that does nothing.
TEST_F(MenuHub, ALevelNotInTheBuildKeepsTheGridAndItsTune) {
    SetBuild({Menu("MainMenu"), Menu("LevelSelect")});
    PlayerPrefs::SetString(prefs::SelectedTheme, "Desert");
    Open("LevelSelect");
    // Desert and 4 make Desert4, which is not among this build's two scenes, so the switch to
    // driving must not happen even in part: scene, tune and touch all stay as they were.
    Hub().LoadLevel("4");
    Frames(1);
    EXPECT_EQ(Scene(), "LevelSelect");
    EXPECT_TRUE(SoundManager::instance->backgroundMusicPlayer->isPlaying());
    EXPECT_FALSE(Input::multiTouchEnabled);
    EXPECT_TRUE(Log::Contains("No level scene Desert4"));
}

// Pages count from 0 and trucks from 1, so page 3 stores truck 4 and reports car4. A world is
// stored by its name and reported in lower case, as GreatWall and greatwall.
TEST_F(MenuHub, TheChoiceOfWorldAndTruckIsThePageShown) {
    struct Case {
        std::string scene;
        int page;
        std::string key;
        json stored;
        std::pair<std::string, std::string> event;
    };
    json pages = json::array();
    // Seven bare pages give the indices 0 to 6, just enough for the highest page in the cases.
    for (int n = 0; n < 7; ++n) pages.push_back({{"name", "P" + std::to_string(n)}, {"components", {{{"type", "RectTransform"}}}}});
    const json scroller = {
        {"name", "Canvas"},
        {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}},
        {"children", {{{"name", "Pages"},
                       {"components", {{{"type", "RectTransform"}}, {{"type", "PagedScroller"}}}},
                       {"children", {{{"name", "Content"}, {"components", {{{"type", "RectTransform"}}}}, {"children", pages}}}}}}}};
    for (const Case& c : {Case{"ThemeSelect", 2, prefs::SelectedTheme, "Desert", {"theme_selected", "desert"}},
                          Case{"ThemeSelect", 4, prefs::SelectedTheme, "GreatWall", {"theme_selected", "greatwall"}},
                          Case{"ThemeSelect", 6, prefs::SelectedTheme, "Usa", {"theme_selected", "usa"}},
                          Case{"CarSelect", 0, prefs::SelectedCar, 1, {"car_selected", "car1"}},
                          Case{"CarSelect", 3, prefs::SelectedCar, 4, {"car_selected", "car4"}}}) {
        SCOPED_TRACE(c.scene + " page " + std::to_string(c.page));
        UsageEvents::ClearReported();
        SetBuild({Menu("MainMenu"), Menu(c.scene, json::array({scroller}))});
        Open(c.scene);
        // The page is set at once, without a swipe or frames in between, so the save that follows
        // reads the page asked for.
        world.FindObjectOfType<PagedScroller>()->GoToPageImmediately(c.page);
        if (c.scene == "ThemeSelect") Hub().SaveThemeSelection();
        else Hub().SaveCarSelection();
        // A world is stored as a string and a truck as an integer, so the type of the expected
        // value picks the getter.
        if (c.stored.is_string()) EXPECT_EQ(PlayerPrefs::GetString(c.key), c.stored.get<std::string>());
        else EXPECT_EQ(PlayerPrefs::GetInt(c.key), c.stored.get<int>());
        EXPECT_EQ(UsageEvents::reported(), Events{c.event});
    }
}

TEST_F(MenuHub, TheMoreAppsPageShufflesFromItsFourthOpeningOn) {
    SetBuild({Menu("MainMenu"), Menu("MoreApps")});
    struct After {
        int clicks;
        bool shuffle;
    };
    // The count rises by one per opening and stops at 4, which is also when the flag appears; the
    // fifth opening changes neither.
    const std::vector<After> openings = {{1, false}, {2, false}, {3, false}, {4, true}, {4, true}};
    for (size_t i = 0; i < openings.size(); ++i) {
        SCOPED_TRACE("opening " + std::to_string(i + 1));
        Open("MainMenu");
        Hub().LoadMoreApps();
        Frames(1);
        EXPECT_EQ(Scene(), "MoreApps");
        EXPECT_EQ(PlayerPrefs::GetInt(prefs::MoreAppsClicks), openings[i].clicks);
        // The flag counts by being there at all, so the test asks for the key and not for its
        // value.
        EXPECT_EQ(PlayerPrefs::HasKey(prefs::MoreAppsShuffle), openings[i].shuffle);
        EXPECT_EQ(PlayerPrefs::GetString(prefs::LastScene), "MainMenu") << "its back button returns here";
    }
    // A count already past four (stored by an older game) sets the flag and is left as it is.
    PlayerPrefs::Close();
    PlayerPrefs::SetInt(prefs::MoreAppsClicks, 7);
    Open("MainMenu");
    Hub().LoadMoreApps();
    EXPECT_TRUE(PlayerPrefs::HasKey(prefs::MoreAppsShuffle));
    EXPECT_EQ(PlayerPrefs::GetInt(prefs::MoreAppsClicks), 7);
}

// The remembered scene is the one open at the moment of the call, so the second page overwrites
// what the first stored.
TEST_F(MenuHub, TheSidePagesRememberWhereTheyWereOpenedFrom) {
    SetBuild({Menu("MainMenu"), Menu("ThemeSelect"), Menu("DailySpin"), Menu("ParentsPage")});
    Open("ThemeSelect");
    Hub().LoadDailySpin();
    Frames(1);
    EXPECT_EQ(Scene(), "DailySpin");
    EXPECT_EQ(PlayerPrefs::GetString(prefs::LastScene), "ThemeSelect");
    Open("MainMenu");
    Hub().LoadParentsPage();
    Frames(1);
    EXPECT_EQ(Scene(), "ParentsPage");
    EXPECT_EQ(PlayerPrefs::GetString(prefs::LastScene), "MainMenu");
    // The list holds one event although two pages were opened, so the daily spin reports nothing.
    // The outer parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(UsageEvents::reported(), (Events{{"footer_button_clicked", "info_button"}}));
}

// The back key in the daily spin returns to where it was opened from, with two clicks (the key's
// and the way back's); a stored scene that is none, or no stored scene, leads to the world picker.
TEST_F(MenuHub, TheBackKeyInTheDailySpinReturnsToTheLastScene) {
    SetBuild({Menu("MainMenu"), Menu("CarSelect"), Menu("ThemeSelect"), Menu("DailySpin")});
    Open("MainMenu");
    // The tune has to be silent here, or it would be measured along with the click.
    SoundManager::instance->StopBackgroundMusic();
    SoundManager::instance->PlayButtonSound();
    // The loudness of one click is the yardstick for the cases below.
    const float oneClick = Rms(Listen(0.1f));
    // Lets the click die away before anything else is measured.
    Listen(0.3f);
    struct Case {
        json stored;
        std::string to;
        bool logged;
    };
    for (const Case& c : {Case{"CarSelect", "CarSelect", false}, Case{"Nowhere", "ThemeSelect", true}, Case{nullptr, "ThemeSelect", false}}) {
        SCOPED_TRACE(c.stored.dump());
        // The null case needs a store without a last scene, so each case starts from closed
        // preferences and writes the key only when it has a name.
        PlayerPrefs::Close();
        if (c.stored.is_string()) PlayerPrefs::SetString(prefs::LastScene, c.stored.get<std::string>());
        // Without this the line logged for Nowhere would still be found in the null case, which
        // expects none.
        Log::Clear();
        Open("DailySpin");
        SoundManager::instance->StopBackgroundMusic();
        Listen(0.5f);
        // The key goes down and up within one frame, so the hub has to react to the press itself
        // and not to a key still held.
        Frames(1, [](InputState& s) {
            s.KeyDown(KeyCode::Escape);
            s.KeyUp(KeyCode::Escape);
        });
        SoundManager::instance->StopBackgroundMusic();  // the next scene's tune, not what is listened for
        // Two equal clicks that start together add up sample by sample, which doubles the
        // loudness. Clicks apart in time would give clearly less than 2.
        EXPECT_NEAR(Rms(Listen(0.1f)) / oneClick, 2, 0.1) << "two clicks at once";
        Frames(1);
        EXPECT_EQ(Scene(), c.to);
        EXPECT_EQ(Log::Contains("is no scene to go back to"), c.logged);
    }
}

TEST_F(MenuHub, TheMenusRateButtonHidesAtItsSecondPress) {
    SetBuild({Menu("MainMenu", json::array({{{"name", "Rate"}, {"components", {{{"type", "RateButtonIOS"}}}}}}))});
    Open("MainMenu");
    GameObject* button = world.Find("Rate");
    struct After {
        int state;
        bool shown;
    };
    // The first press stores 1 and leaves the button, the second stores 2 and hides it, and a
    // third stays at 2.
    for (After a : {After{1, true}, After{2, false}, After{2, false}}) {
        Hub().RateAppIOS();
        EXPECT_EQ(PlayerPrefs::GetInt(prefs::RateMenusIOS), a.state);
        EXPECT_EQ(button->activeSelf(), a.shown);
    }
    // The stored 2 outlives the reopening, while the button is built anew. Hiding belongs to the
    // step from 1 to 2, so a further press leaves it shown.
    Open("MainMenu");
    EXPECT_TRUE(world.Find("Rate")->activeSelf()) << "shown again as the scene places it; presses change nothing now";
    Hub().RateAppIOS();
    EXPECT_TRUE(world.Find("Rate")->activeSelf());
}

TEST_F(MenuHub, RateAppOpensTheStorePageThroughTheApplicationAndReportsIt) {
    // Stands in for the platform's opener, so the link is recorded and no store page opens during
    // the test.
    RecordingLinkOpener opener;
    Application::SetLinkOpener(&opener);
    // The list of opened links is static, and the comparison below expects this test's link alone.
    Application::ForgetOpenedLinks();
    SetBuild({Menu("MainMenu")});
    Open("MainMenu");
    Hub().storePage = "market://details?id=com.bonerally.game";
    Hub().RateApp();
    EXPECT_EQ(opener.opened, std::vector<std::string>{"market://details?id=com.bonerally.game"});
    EXPECT_EQ(Application::openedLinks(), opener.opened);
    EXPECT_EQ(UsageEvents::reported(), (Events{{"footer_button_clicked", "rate_button"}}));
    // The opener lives on this function's stack, so the application must let go of its address
    // before the function returns.
    Application::SetLinkOpener(nullptr);
}

// The tune runs on from menu to menu (a second request leaves it where it is), stops for a level,
// and starts again from its beginning with the next menu.
TEST_F(MenuHub, TheMenuTunePlaysOnAcrossMenusAndStopsForALevel) {
    SetBuild({Menu("MainMenu"), Menu("CarSelect"), Menu("LevelSelect"), Level("Usa1")});
    PlayerPrefs::SetString(prefs::SelectedTheme, "Usa");
    Open("MainMenu");
    // The test tune changes pitch as it runs, so the pitch tells how far it has played: 300 at its
    // beginning, 600 further on.
    EXPECT_NEAR(PitchHeard(), 300, 3);
    // Moves the tune past its 300 stretch; otherwise a restart at the next menu would sound the
    // same as playing on.
    Listen(0.35f);
    Hub().LoadCarSelect();
    Listen(0.1f);  // the click
    Frames(2);
    EXPECT_NEAR(PitchHeard(), 600, 3) << "no restart at the next menu";
    world.scenes().LoadScene("LevelSelect");
    Frames(2);
    Hub().LoadLevel("1");
    Frames(2);
    EXPECT_EQ(Scene(), "Usa1");
    Listen(0.3f);  // the click dies away
    // A pitch of 0 means that nothing is heard, which is why the click had to fade first.
    EXPECT_EQ(PitchHeard(), 0) << "no tune while driving";
    world.scenes().LoadScene("LevelSelect");
    Frames(2);
    EXPECT_NEAR(PitchHeard(), 300, 3) << "from the beginning with the menus";
}

// Both calls come before a frame has run, so the second arrives while the change to ThemeSelect is
// still waiting. The first one wins.
TEST_F(MenuHub, AQuickSecondTapWhileLeavingDoesNothing) {
    SetBuild({Menu("MainMenu"), Menu("CarSelect"), Menu("ThemeSelect")});
    Open("CarSelect");
    SoundManager::instance->StopBackgroundMusic();
    SoundManager::instance->PlayButtonSound();
    const float oneClick = Rms(Listen(0.1f));
    Listen(0.3f);
    Hub().LoadThemeSelect();
    Hub().LoadMainMenu();
    SoundManager::instance->StopBackgroundMusic();
    // A ratio of 1 shows that the ignored call makes no click either; two clicks at once would
    // give 2.
    EXPECT_NEAR(Rms(Listen(0.1f)) / oneClick, 1, 0.1) << "one click";
    Frames(1);
    EXPECT_EQ(Scene(), "ThemeSelect");
}

}  // namespace
}  // namespace menu_test
