// A run in a window is bounded by seconds of the run, as a headless one is: its frames are as long
// as the real time between them, so --seconds 1 lasts a second on the clock however fast the frames
// come (SDL's offscreen driver gives a real window with GL and no screen).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/TempDir.h"

namespace {
struct WindowedResult {
    bool windowMade = true;
    double took = 0;
    nlohmann::json report;
};

// The program in a window with `options` and --report (windowMade false where no window can be made).
WindowedResult RunInWindow(const std::string& options) {
    test_support::TempDir dir("windowed");
    const std::string command = "XDG_RUNTIME_DIR=" + dir.path().string() + " SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                                std::string(BONERALLY_BINARY_DIR) + "/bonerally " + options + " --report --data-dir " +
                                (dir / "data").string() + " > " + (dir / "out").string() + " 2> " + (dir / "err").string();
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    WindowedResult result;
    result.took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::stringstream text(test_support::ReadFile(dir / "out")), errors(test_support::ReadFile(dir / "err"));
    EXPECT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) != 0 && errors.str().find("window") != std::string::npos) {
        result.windowMade = false;
        return result;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << errors.str();
    std::string line, last;
    while (std::getline(text, line))
        if (!line.empty()) last = line;
    result.report = nlohmann::json::parse(last);
    return result;
}
}  // namespace

TEST(WindowedRun, SecondsAreSecondsOfTheRun) {
    const WindowedResult run = RunInWindow("--scene Sandbox --seconds 1.5");
    if (!run.windowMade) GTEST_SKIP() << "no window can be made here";
    EXPECT_GE(run.took, 1.5);
    // The game's clock ran as long as the run, frames of any length (each at most a third of a
    // second, as the game keeps them: on a loaded machine the window's first frames, its scene
    // loading, take longer than that and the clock loses what they took beyond it).
    EXPECT_GT(run.report["time"].get<double>(), 1.0) << run.report.dump();
    EXPECT_LT(run.report["time"].get<double>(), 1.8) << run.report.dump();
}

// With --fixed every frame of the window takes the fixed frame time and sounds keep the game's
// clock: seconds are seconds of the game, and a run repeats to the last digit of its report.
TEST(WindowedRun, FixedFramesRepeat) {
    test_support::TempDir dir("fixed");
    std::ofstream(dir / "gas.json") << R"([{"at": 0.5, "press": "ui:GasPedal"}])";
    const std::string options = "--fixed --scene Usa1 --seconds 4 --input " + (dir / "gas.json").string();
    const WindowedResult first = RunInWindow(options), second = RunInWindow(options);
    if (!first.windowMade) GTEST_SKIP() << "no window can be made here";
    EXPECT_EQ(first.report["frames"], 240);
    EXPECT_NEAR(first.report["time"].get<double>(), 4.0, 1e-4);
    EXPECT_GT(first.report["player"]["vx"].get<double>(), 1) << "the truck drives";
    EXPECT_EQ(first.report["player"], second.report["player"]);
    EXPECT_EQ(first.report["level"], second.report["level"]);
}
