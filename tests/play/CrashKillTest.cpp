// Crash kills' short form: the game killed at a few random moments of its saves (progress, menu
// choices, coins) on one data folder, every file checked after each kill, as the command that the
// long form (--kills 1000) runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/TempDir.h"

namespace {
// The command's line, and its exit status.
std::string Kills(const test_support::TempDir& dir, const std::string& more, int& exit) {
    const std::string command = std::string(BONERALLY_BINARY_DIR) + "/bonerally_kills --kills 8 --seed 1 --data-dir " + dir.path().string() +
                                more + " > " + (dir / "out").string();
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "out");
    std::stringstream out;
    out << in.rdbuf();
    exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out.str();
}
}  // namespace

TEST(CrashKills, EveryFileHoldsTheOldOrTheNewStateAfterEachKill) {
    test_support::TempDir dir("kills");
    int exit = 0;
    const std::string out = Kills(dir, "", exit);
    EXPECT_EQ(exit, 0) << out;
    EXPECT_NE(out.find("crash kills: 8 kills in "), std::string::npos) << out;
    EXPECT_NE(out.find(" 0 torn files, 0 lost files, 0 unreadable files, 0 files the game could not read at its next start"),
              std::string::npos)
        << out;
}

// A second copy of the game saves passed levels into the same folder all through the runs, and is
// killed too: no level either copy had saved is ever lost (the game once wrote back the record it
// had read, and the other copy's levels were gone).
TEST(CrashKills, ASecondCopySavingBesideTheGameLosesNoPassedLevel) {
    test_support::TempDir dir("kills-two");
    int exit = 0;
    const std::string out = Kills(dir, " --second-copy", exit);
    EXPECT_EQ(exit, 0) << out;
    EXPECT_NE(out.find("passed levels beside them, 0 torn files, 0 lost files, 0 unreadable files"), std::string::npos) << out;
}
