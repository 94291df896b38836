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

TEST(WindowedRun, SecondsAreSecondsOfTheRun) {
    test_support::TempDir dir("windowed");
    const std::string command = "XDG_RUNTIME_DIR=" + dir.path().string() + " SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                                std::string(BONERALLY_BINARY_DIR) + "/bonerally --scene Sandbox --seconds 1.5 --report --data-dir " +
                                (dir / "data").string() + " > " + (dir / "out").string() + " 2> " + (dir / "err").string();
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::stringstream text(test_support::ReadFile(dir / "out")), errors(test_support::ReadFile(dir / "err"));
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) != 0 && errors.str().find("window") != std::string::npos)
        GTEST_SKIP() << "no window can be made here: " << errors.str();
    ASSERT_EQ(WEXITSTATUS(status), 0) << errors.str();
    EXPECT_GE(took, 1.5);
    std::string line, last;
    while (std::getline(text, line))
        if (!line.empty()) last = line;
    const auto report = nlohmann::json::parse(last);
    // The game's clock ran as long as the run, frames of any length (each at most a third of a
    // second, as the game keeps them).
    EXPECT_GT(report["time"].get<double>(), 1.2) << report.dump();
    EXPECT_LT(report["time"].get<double>(), 1.8) << report.dump();
}
