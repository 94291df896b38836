#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"
#include "platform/core/Log.h"
#include "platform/services/PlayerPrefs.h"

using namespace engine;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        Log::SetEcho(false);
    }
    void TearDown() override { PlayerPrefs::CloseForTests(); }
    TempDir dir;
    std::filesystem::path file = dir.path / "prefs.json";
};

TEST_F(PlayerPrefsTest, DefaultsForAbsentKeysAndWrongKinds) {
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedCar", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetString("LastScene", "ThemeSelect"), "ThemeSelect");
    EXPECT_EQ(PlayerPrefs::GetString("SelectedTheme"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("MoreAppsShuffle"));
    PlayerPrefs::SetString("SelectedTheme", "Usa");
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedTheme", 5), 5);  // a text read as a number gives the default
    EXPECT_FALSE(std::filesystem::exists(dir.path / "never"));
}

TEST_F(PlayerPrefsTest, EverySetIsOnDiskAndSurvivesARestartOfTheStore) {
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("CoinCount", 42);
    PlayerPrefs::SetString("KidCarSelected", "Car3");
    PlayerPrefs::SetInt("MoreAppsShuffle", 1);
    PlayerPrefs::SetInt("Negative", -2147483647 - 1);
    PlayerPrefs::CloseForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 0);

    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 42);
    EXPECT_EQ(PlayerPrefs::GetString("KidCarSelected"), "Car3");
    EXPECT_TRUE(PlayerPrefs::HasKey("MoreAppsShuffle"));
    EXPECT_EQ(PlayerPrefs::GetInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::Entries().size(), 4u);
}

TEST_F(PlayerPrefsTest, DamagedFileIsLoggedReadAsEmptyAndReplacedByTheNextWrite) {
    for (std::string damaged : {"{\"CoinCount\": 4", "\x01\x02garbage", "[1,2,3]"}) {
        { std::ofstream(file, std::ios::binary) << damaged; }
        Log::Clear();
        PlayerPrefs::Open(file);
        EXPECT_EQ(Log::Count("damaged"), 1u) << damaged;
        EXPECT_TRUE(PlayerPrefs::Entries().empty());
        PlayerPrefs::SetInt("CoinCount", 7);
        PlayerPrefs::Open(file);
        EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 7);
    }
}

// A child process writes ever larger values and is killed at a random moment; whatever survives
// must be a complete file holding one of the values written.
TEST_F(PlayerPrefsTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 25; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PlayerPrefs::Open(file);
            int start = PlayerPrefs::GetInt("Counter", 0);
            std::string padding(2000, 'x');
            for (int i = 1;; ++i) {
                PlayerPrefs::SetString("Padding", padding + std::to_string(i));
                PlayerPrefs::SetInt("Counter", start + i);
            }
        }
        usleep(static_cast<useconds_t>(rng() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        Log::Clear();
        PlayerPrefs::Open(file);
        EXPECT_FALSE(Log::Contains("damaged")) << "round " << round;
    }
    EXPECT_GT(PlayerPrefs::GetInt("Counter"), 0);
}

// A folder that cannot hold the file (here its place is taken by a plain file) fails every save;
// the child's game goes on, and the log says so once, not at every set, until a save works again.
TEST_F(PlayerPrefsTest, AFailingSaveIsLoggedOnceUntilASaveSucceeds) {
    auto folder = dir.path / "data";
    { std::ofstream(folder) << "not a folder"; }
    PlayerPrefs::Open(folder / "prefs.json");
    for (int i = 0; i < 5; ++i) PlayerPrefs::SetInt("CoinCount", i);
    EXPECT_EQ(Log::Count("Preferences not saved"), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 4);  // kept in memory

    std::filesystem::remove(folder);
    std::filesystem::create_directory(folder);
    PlayerPrefs::SetInt("CoinCount", 10);
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs.json"));
    std::filesystem::remove_all(folder);
    { std::ofstream(folder) << "not a folder"; }
    PlayerPrefs::SetInt("CoinCount", 11);
    PlayerPrefs::SetInt("CoinCount", 12);
    EXPECT_EQ(Log::Count("Preferences not saved"), 2u);
}
