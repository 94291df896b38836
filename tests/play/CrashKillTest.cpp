// Crash kills' short form: the game killed at a few random moments of its saves (progress, menu
// choices, coins) on one data folder, every file checked after each kill, as the command that the
// long form (--kills 1000) runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/TempDir.h"

TEST(CrashKills, EveryFileHoldsTheOldOrTheNewStateAfterEachKill) {
    test_support::TempDir dir("kills");
    const std::string command = std::string(BONERALLY_BINARY_DIR) + "/bonerally_kills --kills 8 --seed 1 --data-dir " + dir.path().string() +
                                " > " + (dir / "out").string();
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "out");
    std::stringstream out;
    out << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out.str();
    EXPECT_NE(out.str().find("crash kills: 8 kills in "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find(" 0 torn files, 0 lost files, 0 unreadable files, 0 files the game could not read at its next start"),
              std::string::npos)
        << out.str();
}
