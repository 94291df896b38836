// The monkey soak's short form: a few minutes of game time on a fixed seed, the command as a
// developer runs it (the hour-long form is the same command with --minutes 60), and the checks it
// makes of the data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "Soak.h"
#include "support/TempDir.h"

using test_support::ReadFile;

TEST(Soak, AFewMinutesOfARestlessChildBreakNothing) {
    test_support::TempDir dir("soak");
    const std::string command = std::string(BONERALLY_BINARY_DIR) + "/bonerally_soak --minutes 5 --seed 1 --must-visit 12 --data-dir " +
                                dir.path().string() + " > " + (dir / "out").string();
    const int status = std::system(command.c_str());
    const std::string out = ReadFile(dir / "out");
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out << ReadFile(dir / "soak.log").substr(0, 4000);
    EXPECT_NE(out.find(", 18000 frames, 5.0 min of game time, 0 crashes, 0 sanitizer reports, 0 errors in the game's hooks"), std::string::npos) << out;
    EXPECT_NE(out.find(": PASS"), std::string::npos) << out;
    // Every menu, the pages behind the parental gate among them (the soak knows the answer at
    // times), and levels of the first world.
    const auto visited = nlohmann::json::parse(ReadFile(dir / "soak-result.json"))["visited"].get<std::set<std::string>>();
    for (const char* scene : {"MainMenu", "CarSelect", "ThemeSelect", "LevelSelect", "DailySpin", "ParentsPage", "MoreApps", "Usa1"})
        EXPECT_TRUE(visited.contains(scene)) << scene << " " << out;
}

TEST(Soak, AFileThatDoesNotReadOrAWriteLeftHalfDoneIsAProblem) {
    test_support::TempDir dir("soakfiles");
    int checked = 0;
    EXPECT_TRUE(CheckDataFiles(dir.path(), checked).empty());
    EXPECT_EQ(checked, 0);
    dir.Write("prefs.json", R"({"CoinCount": 3, "SelectedTheme": "Usa"})");
    dir.Write("usage-events.jsonl", "{\"a\": 1}\n{\"b\": 2}\n");
    EXPECT_TRUE(CheckDataFiles(dir.path(), checked).empty());
    EXPECT_EQ(checked, 2);
    dir.Write("prefs.json", R"({"CoinCount": 3, "Sele)");
    dir.Write("UserData.dat", "not a stream");
    dir.Write("usage-events.jsonl", "{\"a\": 1}\n{\"b\": ");
    dir.Write("UserData.dat.tmpAbC123", "");
    dir.Write("prefs.json.damaged", "");
    const std::vector<std::string> problems = CheckDataFiles(dir.path(), checked);
    EXPECT_EQ(checked, 3);
    EXPECT_EQ(problems.size(), 5u) << ::testing::PrintToString(problems);
}
