// The pause and completed panels: pausing and going on, the buttons' ways out of the level with
// their usage events, the back key in each state of the level, and the kid-car ride's panels.
#include "LevelPlay.h"
#include "level/GameplayManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace level_test {
namespace {

using Events = std::vector<std::pair<std::string, std::string>>;

// The wait is asserted inside a void helper, so a failure here returns from the helper alone and
// the calling test runs on. Checks that follow a failed drive then fail as well; read the first
// failure first.
void ToTheCompletedPanel(LevelPlay& level) {
    level.DriveToTheFinish();
    ASSERT_TRUE(level.Until([&] { return level.Finish().completed(); }, 12));
}

// Measures the object's own RectTransform. The results of Find and GetComponent are used directly,
// so the name must belong to an object in the world that carries a RectTransform.
Rect OnScreen(LevelPlay& level, const std::string& name) {
    return level.world.Find(name)->GetComponent<RectTransform>()->ScreenRect();
}

// The buttons shown on a panel stand in a row centred on the panel, each over its plate; the
// plates of hidden buttons are hidden with them.
void ExpectARowCentredOnItsPanel(LevelPlay& level, const std::string& panel, const std::vector<std::string>& shown,
                                 const std::vector<std::string>& hidden) {
    // Centring is judged by signed distances from the panel's middle, which cancel out in a
    // symmetric row. Buttons at -160, 0 and 160 sum to 0, while the same row shifted by 10 sums to
    // 30 and fails. The order of the names does not matter.
    const float middle = OnScreen(level, panel).center().x;
    float sum = 0;
    for (const std::string& button : shown) {
        // Asserted rather than expected, so a hidden button or plate ends the helper before its
        // position is measured.
        ASSERT_TRUE(level.Shown(button)) << button;
        ASSERT_TRUE(level.Shown(button + "Plate")) << button;
        const Rect b = OnScreen(level, button), plate = OnScreen(level, button + "Plate");
        EXPECT_NEAR(plate.center().x, b.center().x, 0.5f) << "the plate lies under " << button;
        // Compares lower edges, with y growing upwards: for a button whose y is 100, a plate at
        // 109 passes and one at 110 fails.
        EXPECT_LT(plate.y, b.y + 10) << "at its foot";
        sum += b.center().x - middle;
    }
    EXPECT_NEAR(sum, 0, 0.5f) << "the row is centred on " << panel;
    for (const std::string& button : hidden) {
        EXPECT_FALSE(level.Shown(button)) << button;
        EXPECT_FALSE(level.Shown(button + "Plate")) << "no empty plate where " << button << " was";
    }
}

TEST(PanelsTest, TheBackKeyPausesResumesDoesNothingInTheCelebrationAndLeavesFromTheCompletedPanel) {
    LevelPlay level(ShortLevel());
    level.Seconds(0.5);
    level.HoldGas();
    level.Seconds(1);
    EXPECT_EQ(level.State(), "playing");
    // The number shown is the last character of the scene's name, here Test3.
    EXPECT_EQ(level.TextOf("LevelText"), "Level 3");

    // Playing: the back key pauses, with a click; game time and the truck stand still.
    int from = level.frame();
    level.BackKey();
    EXPECT_EQ(level.State(), "paused");
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(level.Shown("PanelOverlay"));
    EXPECT_TRUE(level.Shown("PanelPause"));
    // Read after the key has paused the level, so the comparisons two seconds of frames later can
    // be exact: at time scale 0 nothing is added to game time.
    const double pausedAt = Time::time();
    const Vector3 truckAt = level.Truck().transform().position();
    level.Seconds(2);
    EXPECT_TRUE(level.HeardSince(kButton, from)) << "sound goes on while the game stands still";
    EXPECT_EQ(Time::time(), pausedAt);
    EXPECT_EQ(level.Truck().transform().position(), truckAt);

    // Paused: it resumes, with a click.
    from = level.frame();
    level.BackKey();
    level.Frames(6);
    EXPECT_EQ(level.State(), "playing");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(level.Shown("PanelOverlay"));
    EXPECT_FALSE(level.Shown("PanelPause"));
    EXPECT_TRUE(level.HeardSince(kButton, from));
    EXPECT_GT(Time::time(), pausedAt);

    // Celebrating: nothing at all.
    ASSERT_TRUE(level.Until([&] { return level.Finish().finished(); }, 20));
    level.Seconds(0.5);
    // A fresh mark is needed for the silence check below. With the earlier one, the click of
    // resuming would still count as heard.
    from = level.frame();
    level.BackKey();
    level.Frames(6);
    EXPECT_EQ(level.State(), "celebrating");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(level.Shown("PanelPause"));
    EXPECT_FALSE(level.HeardSince(kButton, from));

    // Completed: it leaves for the level grid, with a click; no usage event for the key.
    ASSERT_TRUE(level.Until([&] { return level.Finish().completed(); }, 12));
    EXPECT_EQ(level.State(), "completed");
    from = level.frame();
    level.BackKey();
    level.Frames(6);
    EXPECT_EQ(level.Scene(), "LevelSelect");
    EXPECT_TRUE(level.HeardSince(kButton, from));
    // The list keeps what was reported since the level began, even after the scene changes, so
    // this covers the key's earlier presses too: pausing and resuming with it report nothing
    // either.
    EXPECT_TRUE(UsageEvents::reported().empty());
}

TEST(PanelsTest, ThePauseButtonStaysOverTheOverlaySoItsSecondPressGoesOnPlaying) {
    LevelPlay level(ShortLevel());
    level.Seconds(0.5);
    level.Tap("PauseButton");
    EXPECT_EQ(level.State(), "paused");
    // The first hit at the button's centre is the topmost one. If the overlay came first, it would
    // take the second tap.
    EXPECT_EQ(UI::RaycastAll(OnScreen(level, "PauseButton").center()).front()->name(), "PauseButton") << "nothing lies over it";
    level.Seconds(1);
    level.Tap("PauseButton");
    level.Frames(2);
    EXPECT_EQ(level.State(), "playing");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(level.Shown("PanelOverlay"));
    // Both presses report the same event, so the events alone don't tell a pause from a resume.
    EXPECT_EQ(UsageEvents::reported(), (Events{{"gameplay_button_clicked", "pause_button"}, {"gameplay_button_clicked", "pause_button"}}));
}

TEST(PanelsTest, ThePausePanelsButtonsGoOnReplayOrLeaveWithTheTimeScaleBackAtOne) {
    struct Case {
        const char* button;
        const char* scene;  // where the level is afterwards
        const char* event;
        const char* state;
        std::vector<std::string> scenes;  // every scene that ran
    };
    // Continue and Replay both end in Test3 and playing. What tells them apart is the list of
    // scenes: a replay loads Test3 a second time.
    const Case cases[] = {
        {"ButtonContinue", "Test3", "play_button", "playing", {"Test3"}},
        {"ButtonReplay", "Test3", "replay_button", "playing", {"Test3", "Test3"}},
        {"ButtonMenu", "LevelSelect", "menu_button", "none", {"Test3", "LevelSelect"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        LevelPlay level(ShortLevel());
        level.Seconds(0.5);
        level.Tap("PauseButton");
        EXPECT_EQ(level.State(), "paused");
        level.Tap(c.button);
        level.Frames(2);
        // Pausing set the scale to 0. Left there, a replayed level would begin standing still.
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(level.Scene(), c.scene);
        EXPECT_EQ(level.State(), c.state);
        EXPECT_EQ(UsageEvents::reported(),
                  (Events{{"gameplay_button_clicked", "pause_button"}, {"pause_panel_button_clicked", c.event}}));
        EXPECT_EQ(level.events.events, UsageEvents::reported()) << "reported to the service";
        EXPECT_EQ(level.world.scenes().history(), c.scenes);
    }
}

TEST(PanelsTest, TheCompletedPanelsButtonsLeadToTheGridTheSameLevelOrTheNextOne) {
    struct Case {
        const char* level;
        const char* button;
        const char* next;
        const char* event;
    };
    const Case cases[] = {
        {"Test3", "CompletedMenu", "LevelSelect", "menu_button"},
        {"Test3", "CompletedReplay", "Test3", "replay_button"},
        {"Test3", "CompletedNext", "Test4", "next_button"},
        {"Test1", "CompletedNext", "Test2", "next_button"},
        {"Test9", "CompletedNext", "LevelSelect", "next_button"},  // a theme has no tenth level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.button);
        // Test2 and Test4 are the scenes that CompletedNext leads to from Test1 and Test3. Test9
        // needs no further level, since its row ends at the level grid.
        LevelPlay level(ShortLevel(), c.level, {"Test2", "Test4"});
        ToTheCompletedPanel(level);
        // Lets the panel finish opening before its buttons are measured and tapped.
        level.Frames(20);
        ExpectARowCentredOnItsPanel(level, "PanelCompleted", {"CompletedMenu", "CompletedReplay", "CompletedNext"}, {});
        level.Tap(c.button);
        level.Frames(1);
        EXPECT_EQ(level.Scene(), c.next);
        EXPECT_EQ(UsageEvents::reported(), (Events{{"completed_panel_button_clicked", c.event}}));
        EXPECT_EQ(Time::timeScale(), 1);
    }
}

TEST(PanelsTest, AKidCarRideOffersNoReplayAndNoNextAndEveryWayOutEndsTheRide) {
    // These settings make the level a ride. They are handed to LevelPlay's constructor because the
    // truck is expected to be KidCar3 as soon as the level is built.
    auto ride = [] {
        PlayerPrefs::SetInt("SpinWheelUsed", 1);
        PlayerPrefs::SetString("KidCarSelected", "Car3");
        PlayerPrefs::SetInt("KidCarSelectedSpin", 3);
    };
    {
        SCOPED_TRACE("the pause panel's menu");
        LevelPlay level(ShortLevel(), "Test3", {}, ride);
        EXPECT_EQ(level.Truck().transform().root().gameObject().name(), "KidCar3");
        level.Seconds(0.5);
        level.Tap("PauseButton");
        level.Frames(20);  // the panel has opened
        ExpectARowCentredOnItsPanel(level, "PanelPause", {"ButtonMenu", "ButtonContinue"}, {"ButtonReplay"});
        level.Tap("ButtonMenu");
        level.Frames(1);
        // An ordinary level's menu leads to LevelSelect; a ride goes back to CarSelect and clears
        // SpinWheelUsed, which marks the ride as over.
        EXPECT_EQ(level.Scene(), "CarSelect");
        EXPECT_EQ(PlayerPrefs::GetInt("SpinWheelUsed"), 0);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(UsageEvents::reported(), (Events{{"gameplay_button_clicked", "pause_button"}})) << "the ride's menu reports nothing";
    }
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "the back key on the completed panel" : "the completed panel's menu");
        LevelPlay level(ShortLevel(), "Test3", {}, ride);
        ToTheCompletedPanel(level);
        level.Frames(20);
        // With one button shown, the sum is that button's own offset, so the menu must move to the
        // middle. Had it kept an outer place at, say, -160, the check would fail.
        ExpectARowCentredOnItsPanel(level, "PanelCompleted", {"CompletedMenu"}, {"CompletedReplay", "CompletedNext"});
        EXPECT_FALSE(std::filesystem::exists(UserData::FilePath())) << "a ride records no progress";
        if (backKey)
            level.BackKey();
        else
            level.Tap("CompletedMenu");
        level.Frames(1);
        EXPECT_EQ(level.Scene(), "CarSelect");
        EXPECT_EQ(PlayerPrefs::GetInt("SpinWheelUsed"), 0);
        // No pause button was tapped on this way, so the list is wholly empty, for the key and the
        // menu button alike.
        EXPECT_TRUE(UsageEvents::reported().empty());
    }
}

TEST(PanelsTest, ASceneThatIsNotThereIsOneLogLineAndTheLevelStays) {
    LevelPlay level(ShortLevel());
    level.Seconds(0.5);
    level.world.FindObjectOfType<GameplayManager>()->ChangeScene("MainMenu");
    level.Frames(2);
    EXPECT_EQ(level.Scene(), "Test3");
    EXPECT_EQ(level.State(), "playing");
    // Exactly one line is expected after two frames: a silent failure gives 0, and an attempt
    // repeated every frame would give more than 1.
    EXPECT_EQ(Log::Count("MainMenu"), 1u);
}

}  // namespace
}  // namespace level_test
