// Whole levels played as a child plays them: hold the gas, jump now and then, cross the finish and
// take the completed panel's ways on.
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "PlayRun.h"
#include "level/LevelEnd.h"
#include "level/LevelReport.h"
#include "platform/core/World.h"

namespace play_test {
namespace {

// The gas held from half a second on, the jump tapped every `every` seconds, until `until`.
json GasAndJumps(double until, double every = 4) {
    // There is no release event, so the pedal stays down for the rest of the run.
    json script = json::array({{{"at", 0.5}, {"press", "ui:GasPedal"}}});
    // With until = 90 and every = 4 the taps fall at 3, 7, ... 87, which makes 22 of them. With
    // until = 0 the loop adds none and the script is the held gas alone.
    for (double t = 3; t < until; t += every) script.push_back({{"at", t}, {"tap", "ui:JumpButton"}});
    return script;
}

// Collects the command's standard output up to its end. `status` gets the raw wait status, to be
// read with WIFEXITED and WEXITSTATUS; it keeps its old value when popen fails.
std::string Output(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    status = ::pclose(pipe);
    return out;
}
std::string Program() { return std::string(BONERALLY_BINARY_DIR) + "/bonerally"; }
// Parses the last line that is not blank, so output printed before the report does no harm. For
// "a\n{}\n", end is 3 and start is 1, and substr(2, 2) gives "{}". Empty output gives an empty
// string, on which json::parse throws.
json LastLine(const std::string& out) {
    auto end = out.find_last_not_of('\n');
    auto start = out.rfind('\n', end);
    return json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1));
}

TEST(LevelRun, Usa1FromAnEmptyDataFolderToTheCompletedPanelCountsStoresAndRecordsTheRun) {
    TempDir dir;
    // The unnamed stream is destroyed at the end of this statement, so the script is flushed and
    // closed before the program starts.
    std::ofstream(dir / "input.json") << GasAndJumps(90).dump();  // the run lasts until the script ends
    const auto data = dir / "data";
    int status = 0;
    const std::string out = Output(Program() + " --headless --scene Usa1 --seed 3 --report --input " +
                                    (dir / "input.json").string() + " --data-dir " + data.string() + " 2>/dev/null",
                                status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    const json report = LastLine(out);
    ASSERT_EQ(report["level"]["state"], "completed") << report.dump();
    // The run's own count is the yardstick for the panel's text and the stored total, so moving
    // coins in the level does not break the test.
    const int coins = report["level"]["coinsCollected"];
    EXPECT_GT(coins, 0);
    EXPECT_EQ(report["texts"]["CompletedCoins"], "x " + std::to_string(coins));
    EXPECT_EQ(report["texts"]["LevelText"], "Level 1");
    EXPECT_EQ(report["preferences"]["CoinCount"], coins) << "the stored total of a fresh data folder";
    EXPECT_TRUE(report["level"]["finishedAt"].is_number());
    EXPECT_EQ(report["scenes"], json::array({"Usa1"}));

    // A second process reads the file the first one left, which shows that the progress reached
    // the disk.
    const std::string dump = Output(Program() + " progress dump " + (data / "UserData.dat").string(), status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(dump, "Usa: 1,0,0,0,0,0,0,0,0\n");
}

// The program's report at the end of a headless run of Usa1 with this script (and these options).
json ReportOfUsa1(const json& script, const std::string& options = "") {
    // A new folder for each call: no coins, progress or preferences carry over from one run to the
    // next.
    TempDir dir;
    std::ofstream(dir / "input.json") << script.dump();
    int status = 0;
    const std::string out = Output(Program() + " --headless --scene Usa1 --seed 3 --report " + options + " --input " +
                                       (dir / "input.json").string() + " --data-dir " + (dir / "data").string() + " 2>/dev/null",
                                   status);
    // EXPECT, because a fatal ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    return LastLine(out);
}
float CentreX(const json& control) { return control["x"].get<float>() + control["width"].get<float>() / 2; }

TEST(LevelRun, ThePauseButtonsSecondPressGoesOnPlaying) {
    const json report = ReportOfUsa1(json::array({{{"at", 1}, {"tap", "ui:PauseButton"}}, {{"at", 2}, {"tap", "ui:PauseButton"}}}));
    EXPECT_EQ(report["level"]["state"], "playing");
    EXPECT_EQ(report["events"], json::array({{"gameplay_button_clicked", "pause_button"}, {"gameplay_button_clicked", "pause_button"}}));
    // Time still held since the first tap would stand near 1 s, so a value above 2.5 needs the
    // second tap to have set it going.
    EXPECT_GT(report["time"].get<double>(), 2.5) << "game time runs again";
}

TEST(LevelRun, AKidCarRidesPanelsShowTheirButtonsCentred) {
    const json paused = ReportOfUsa1(json::array({{{"at", 1}, {"tap", "ui:PauseButton"}}}), "--kid-car 1");
    ASSERT_EQ(paused["level"]["state"], "paused");
    const json& c = paused["controls"];
    EXPECT_FALSE(c.contains("ButtonReplay"));
    // Fatal on purpose: `c` is const, and operator[] on a const json must not be given a key that
    // is absent.
    ASSERT_TRUE(c.contains("ButtonMenu") && c.contains("ButtonContinue")) << c.dump();
    // The mean of the two centres: 540 and 740, for example, give 640.
    EXPECT_NEAR((CentreX(c["ButtonMenu"]) + CentreX(c["ButtonContinue"])) / 2, 640, 1) << "the two stand round the middle";

    // The late release keeps the script, and so the run, going to 100 s with the finger still on
    // the pedal when the level is completed. The balloon check below depends on that.
    const json completed = ReportOfUsa1(json::array({{{"at", 0.5}, {"press", "ui:GasPedal"}}, {{"at", 100}, {"release", "ui:GasPedal"}}}), "--kid-car 1");
    ASSERT_EQ(completed["level"]["state"], "completed");
    const json& d = completed["controls"];
    EXPECT_FALSE(d.contains("CompletedReplay"));
    EXPECT_FALSE(d.contains("CompletedNext"));
    ASSERT_TRUE(d.contains("CompletedMenu")) << d.dump();
    EXPECT_NEAR(CentreX(d["CompletedMenu"]), 640, 1) << "the one button in the middle";
    for (const char* off : {"GasPedal", "BrakePedal", "JumpButton", "PauseButton"}) {
        EXPECT_FALSE(d[off]["live"].get<bool>()) << off;
        EXPECT_LT(d[off]["opacity"].get<float>(), 0.5f) << off << " looks off";
    }
    EXPECT_EQ(completed["level"]["baloonsPopped"], 0) << "the finger on the gas pedal pops no balloon rising over it";
}

// A second finger sweeping the screen the whole time: before the finish it presses nothing (it
// went down where no control is), during the celebration it pops balloons.
TEST(LevelRun, ASecondFingerPopsBalloonsWhileTheFirstHoldsTheGas) {
    json script = json::array({{{"at", 0.5}, {"press", "ui:GasPedal"}}, {{"at", 20}, {"press", "point:640,420"}}});
    for (int step = 0; step < 800; ++step) {
        // x runs from 1240 down to 40 and back in 40 steps, or 4 s: step 0 gives 1240, step 10
        // gives 640, step 20 gives 40.
        const double x = 40 + 1200 * std::fabs(std::fmod(step / 20.0, 2.0) - 1);
        // y takes seven rows from 120 to 600. As 7 and 40 share no factor, the path repeats only
        // after 280 steps, so successive sweeps cross the screen at different heights.
        const double y = 120 + 80 * (step % 7);
        script.push_back({{"at", 20.1 + step * 0.1}, {"move", "point:" + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y))}});
    }
    const json report = ReportOfUsa1(script, "--kid-car 1");
    ASSERT_EQ(report["level"]["state"], "completed");
    EXPECT_GT(report["level"]["baloonsPopped"].get<int>(), 0);
}

TEST(LevelRun, TheCompletedPanelsNextAfterUsa3RunsUsa4) {
    json script = GasAndJumps(70);
    script.push_back({{"at", 100}, {"tap", "ui:CompletedNext"}});
    PlayRun run(script, {}, "Usa3");
    // Stops half a second short of the tap at 100 s, so the completed state can be checked first;
    // the next Play(1) then covers the tap and the change of level.
    ASSERT_TRUE(run.Play(99.5)) << run.game().error();
    ASSERT_EQ(LevelReport(run.game().world())["state"], "completed");
    ASSERT_TRUE(run.Play(1)) << run.game().error();
    EXPECT_EQ(run.game().world().scenes().history(), (std::vector<std::string>{"Usa3", "Usa4"}));
    EXPECT_EQ(LevelReport(run.game().world())["state"], "playing");
}

TEST(LevelRun, AKidCarRideDrivesToTheEndAndWritesNoProgress) {
    // Because preferences are passed, PlayRun ignores the vehicle argument and the level picks the
    // car from them.
    PlayRun run(GasAndJumps(100), {}, "Usa2", {{"SpinWheelUsed", 1}, {"KidCarSelected", "Car3"}, {"KidCarSelectedSpin", 3}});
    EXPECT_EQ(run.game().world().FindWithTag("Player")->transform().root().gameObject().name(), "KidCar3");
    ASSERT_TRUE(run.Play(110, [&] { return run.game().world().FindObjectOfType<LevelEnd>()->completed(); })) << run.game().error();
    // Play also returns true when its time runs out, so the end of the level has to be checked
    // again here.
    EXPECT_TRUE(run.game().world().FindObjectOfType<LevelEnd>()->completed());
    EXPECT_FALSE(std::filesystem::exists(run.dataDir() / "UserData.dat"));
}

TEST(LevelRun, TheBackKeyWhileDrivingHoldsGameTimeAndTheTruckUntilItIsPressedAgain) {
    json script = GasAndJumps(0);
    script.push_back({{"at", 3}, {"tap", "key:Escape"}});
    script.push_back({{"at", 6}, {"tap", "key:Escape"}});
    PlayRun run(script, {}, "Usa1");
    // The three Play calls end at 3.2, 5.7 and 7.2 s, on either side of the key taps at 3 and 6 s.
    // Play counts unscaled time, so it goes on making frames while game time is held.
    ASSERT_TRUE(run.Play(3.2));
    const double held = Time::time();
    const Vector3 at = run.Position();
    ASSERT_TRUE(run.Play(2.5));
    // Exact equality is meant: not even one frame may add to game time or move the truck during
    // the pause.
    EXPECT_EQ(Time::time(), held);
    EXPECT_EQ(run.Position(), at);
    EXPECT_EQ(LevelReport(run.game().world())["state"], "paused");
    ASSERT_TRUE(run.Play(1.5));
    EXPECT_GT(Time::time(), held + 1);
    // About 1.2 s of driving follow the second tap, enough for the margins of 1 used here and for
    // the time.
    EXPECT_GT(run.Position().x, at.x + 1);
    EXPECT_EQ(LevelReport(run.game().world())["state"], "playing");
}

// Every level can be finished by every truck and every kid car, holding the gas and jumping now
// and then.
class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, EveryTruckAndKidCarFinishesIt) {
    const std::string level = "Usa" + std::to_string(GetParam());
    for (int kid = 0; kid < 2; ++kid)
        for (int n = 1; n <= (kid ? 8 : 9); ++n) {
            json prefs = kid ? json{{"SpinWheelUsed", 1}, {"KidCarSelected", "Car" + std::to_string(n)}, {"KidCarSelectedSpin", n}}
                             : json{{"SelectedCar", n}};
            SCOPED_TRACE(level + (kid ? " kid car " : " truck ") + std::to_string(n));
            PlayRun run(GasAndJumps(200), {}, level, prefs);
            auto* finish = run.game().world().FindObjectOfType<LevelEnd>();
            // A game that stops ends the whole test here, while a vehicle that merely gets stuck
            // fails the EXPECT below and lets the remaining ones run.
            ASSERT_TRUE(run.Play(200, [&] { return finish->finished(); })) << run.game().error();
            EXPECT_TRUE(finish->finished()) << "stuck at x " << run.Position().x;
        }
}

// Range leaves out its upper bound, so this makes Usa1 to Usa9, each trying 17 vehicles.
INSTANTIATE_TEST_SUITE_P(Usa, EveryLevel, ::testing::Range(1, 10), [](const auto& info) { return "Usa" + std::to_string(info.param); });

}  // namespace
}  // namespace play_test
