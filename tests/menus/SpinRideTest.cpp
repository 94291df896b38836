// One whole run of the prize wheel, played through the game from an empty data folder: the main
// menu, the wheel, a spin, the won kid car's ride in a level of another world than Usa, the
// completed panel, and its menu button back to the truck picker, with the ride over and nothing
// recorded as passed.
#include "MenuRun.h"
#include "level/LevelEnd.h"
#include "progress/PreferenceKeys.h"
#include "progress/UserData.h"

namespace menu_test {
namespace {

const std::vector<std::string> kRideWorlds = {"Rainforest", "Desert", "Himalayans", "GreatWall", "Russia"};

json ToTheWheelAndSpin() { return json::array({Tap(0.5, "ui:DailySpinButton"), Tap(1.5, "ui:SpinButton")}); }

// The gas held from `from` on, the jump tapped every four seconds, for `seconds`.
void Drive(json& script, double from, double seconds) {
    script.push_back({{"at", from}, {"press", "ui:GasPedal"}});
    for (double t = from + 2.5; t < from + seconds; t += 4) script.push_back(Tap(t, "ui:JumpButton"));
}

// Frames until `done` holds or the run reaches `until` seconds; the run's time then.
double RunUntilTrue(MenuRun& run, double until, const std::function<bool()>& done) {
    while (!done() && Time::unscaledTime() < until)
        if (!run.Frames(1)) return -1;
    return Time::unscaledTime();
}

bool InALevel(MenuRun& run) { return run.world().FindObjectOfType<LevelEnd>() != nullptr; }
bool Completed(MenuRun& run) {
    auto* end = run.world().FindObjectOfType<LevelEnd>();
    return end && end->completed();
}

TEST(SpinRide, FromTheMainMenuThroughAWonRideBackToTheTruckPicker) {
    // The runs are the same up to each step (one seed, one clock): the first finds when the ride
    // starts, the second when its completed panel is up, the third is the whole run.
    double rideStarts = 0, panelUp = 0;
    {
        MenuRunOptions o;
        o.script = ToTheWheelAndSpin();
        MenuRun run(o);
        rideStarts = RunUntilTrue(run, 15, [&] { return InALevel(run); });
        ASSERT_TRUE(InALevel(run)) << run.scene() << " " << Log::Count("the ride stays on the prize wheel");
    }
    {
        MenuRunOptions o;
        o.script = ToTheWheelAndSpin();
        Drive(o.script, rideStarts + 0.5, 150);
        MenuRun run(o);
        panelUp = RunUntilTrue(run, rideStarts + 160, [&] { return Completed(run); });
        ASSERT_TRUE(Completed(run)) << run.scene() << " at " << Time::unscaledTime();
    }
    MenuRunOptions o;
    o.script = ToTheWheelAndSpin();
    Drive(o.script, rideStarts + 0.5, 150);
    o.script.push_back({{"at", panelUp + 1}, {"release", "ui:GasPedal"}});
    o.script.push_back(Tap(panelUp + 1.5, "ui:CompletedMenu"));
    MenuRun run(o);

    ASSERT_TRUE(run.RunUntil(rideStarts + 0.1));
    const std::string level = run.scene();
    EXPECT_NE(std::find(kRideWorlds.begin(), kRideWorlds.end(), level.substr(0, level.size() - 1)), kRideWorlds.end()) << level;
    json report = run.Report();
    EXPECT_EQ(report["scenes"], json::array({"MainMenu", "DailySpin", level}));
    EXPECT_EQ(report["preferences"][prefs::SpinWheelUsed], 1);
    const std::string car = report["preferences"][prefs::KidCarSelected];
    EXPECT_EQ(run.world().FindWithTag("Player")->transform().root().gameObject().name(), "Kid" + car) << "the won kid car drives";
    EXPECT_EQ(report["preferences"][prefs::KidCarSelectedSpin], std::stoi(car.substr(3)));
    EXPECT_EQ(report["events"], json::array({{"spin_wheel", "daily"}}));

    ASSERT_TRUE(run.RunUntil(panelUp + 1.0));
    EXPECT_EQ(run.Report()["level"]["state"], "completed");
    ASSERT_TRUE(run.RunUntil(panelUp + 2.0));
    report = run.Report();
    EXPECT_EQ(run.scene(), "CarSelect") << "a ride's completed panel leads to the truck picker";
    EXPECT_EQ(report["preferences"][prefs::SpinWheelUsed], 0) << "the ride covers one level only";
    EXPECT_EQ(report["links"], json::array());
    ASSERT_NE(UserData::instance, nullptr);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(UserData::instance->GetLevelStatus(level.substr(0, level.size() - 1), i), 0) << i;
    EXPECT_FALSE(std::filesystem::exists(run.folder() / "data" / "UserData.dat")) << "nothing recorded as passed";

    // The same day the wheel shows the notice.
    run.world().scenes().LoadScene("DailySpin");
    ASSERT_TRUE(run.Frames(2));
    EXPECT_NE(run.world().Find("ComeBackLater"), nullptr);
}

}  // namespace
}  // namespace menu_test
