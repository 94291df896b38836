#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/PlayerPrefs.h"
#include "support/TempDir.h"

using namespace engine;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        Log::SetEcho(false);
    }
    void TearDown() override { PlayerPrefs::Close(); }
    test_support::TempDir dir;
    std::filesystem::path file = dir / "prefs.json";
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
    EXPECT_FALSE(std::filesystem::exists(dir / "never"));
}

TEST_F(PlayerPrefsTest, EverySetIsOnDiskAndSurvivesARestartOfTheStore) {
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("CoinCount", 42);
    PlayerPrefs::SetString("KidCarSelected", "Car3");
    PlayerPrefs::SetInt("MoreAppsShuffle", 1);
    PlayerPrefs::SetInt("Negative", -2147483647 - 1);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 0);

    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 42);
    EXPECT_EQ(PlayerPrefs::GetString("KidCarSelected"), "Car3");
    EXPECT_TRUE(PlayerPrefs::HasKey("MoreAppsShuffle"));
    EXPECT_EQ(PlayerPrefs::GetInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::Entries().size(), 4u);
}

TEST_F(PlayerPrefsTest, EverySetWritesEvenTheValueAlreadyHeldSoAFailedSaveIsTriedAgain) {
    const auto later = dir / "later" / "prefs.json";
    PlayerPrefs::Open(later);  // its folder is not there yet: saves fail
    PlayerPrefs::SetInt("CoinCount", 5);
    EXPECT_TRUE(Log::Contains("Preferences not saved"));
    std::filesystem::create_directories(later.parent_path());
    PlayerPrefs::SetInt("CoinCount", 5);  // the value it already holds
    ASSERT_TRUE(std::filesystem::exists(later));
    std::filesystem::remove(later);
    PlayerPrefs::SetString("LastScene", "ThemeSelect");
    PlayerPrefs::SetString("LastScene", "ThemeSelect");
    PlayerPrefs::Open(later);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("LastScene"), "ThemeSelect");
}

TEST_F(PlayerPrefsTest, DamagedFileIsLoggedReadAsEmptyKeptAsideAndReplacedByTheNextWrite) {
    for (std::string damaged : {"{\"CoinCount\": 4", "\x01\x02garbage", "[1,2,3]"}) {
        { std::ofstream(file, std::ios::binary) << damaged; }
        Log::Clear();
        PlayerPrefs::Open(file);
        EXPECT_EQ(Log::Count("damaged"), 1u) << damaged;
        EXPECT_TRUE(PlayerPrefs::Entries().empty());
        PlayerPrefs::SetInt("CoinCount", 7);
        EXPECT_EQ(ReadWholeFile(dir / "prefs.json.damaged"), damaged);
        PlayerPrefs::Open(file);
        EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 7);
    }
}

// Only a missing file is a first run. One that is there but cannot be read (a folder in its place
// here; the program test makes one unreadable by permissions) is logged and never replaced in that
// run, even once it reads again; the run's values live in memory.
TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsNeverReplacedInThatRun) {
    std::filesystem::create_directory(file);
    PlayerPrefs::Open(file);
    EXPECT_TRUE(Log::Contains("cannot read"));
    std::filesystem::remove(file);
    { std::ofstream(file) << R"({"CoinCount": 40, "SelectedTheme": "Desert"})"; }
    PlayerPrefs::SetInt("CoinCount", 41);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 41);
    EXPECT_EQ(ReadWholeFile(file), R"({"CoinCount": 40, "SelectedTheme": "Desert"})");
    PlayerPrefs::Open(file);  // the next run reads it
    EXPECT_EQ(PlayerPrefs::GetString("SelectedTheme"), "Desert");
}

// A child process writes ever larger values and is killed at a random moment after its first
// finished write; whatever survives must be a complete file holding one of the pairs written (the
// padding of write k, and the counter of write k or of the write before).
TEST_F(PlayerPrefsTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    std::mt19937 rng(1234);
    const std::string padding(2000, 'x');
    int counter = 0;
    for (int round = 0; round < 25; ++round) {
        int wrote[2];
        ASSERT_EQ(::pipe(wrote), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(wrote[0]);
            PlayerPrefs::Open(file);
            int start = PlayerPrefs::GetInt("Counter", 0);
            for (int i = 1;; ++i) {
                PlayerPrefs::SetString("Padding", padding + std::to_string(start + i));
                PlayerPrefs::SetInt("Counter", start + i);
                if (i == 1 && ::write(wrote[1], "w", 1) != 1) ::_exit(1);  // the first pair is on disk
            }
        }
        ::close(wrote[1]);
        char first = 0;
        ASSERT_EQ(::read(wrote[0], &first, 1), 1) << "the writer never finished a write";
        ::close(wrote[0]);
        usleep(static_cast<useconds_t>(rng() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        Log::Clear();
        PlayerPrefs::Open(file);
        EXPECT_FALSE(Log::Contains("damaged")) << "round " << round;
        const int now = PlayerPrefs::GetInt("Counter");
        const std::string text = PlayerPrefs::GetString("Padding");
        ASSERT_EQ(text.substr(0, padding.size()), padding) << "round " << round;
        const int paddingOf = std::stoi(text.substr(padding.size()));
        EXPECT_TRUE(now == paddingOf || now == paddingOf - 1) << "round " << round << ": " << now << " beside " << paddingOf;
        EXPECT_GT(now, counter) << "round " << round << ": the first write of the round is kept";
        counter = now;
    }
}

// A folder that cannot hold the file (here its place is taken by a plain file) fails every save;
// the child's game goes on, and the log says so once, not at every set, until a save works again.
TEST_F(PlayerPrefsTest, AFailingSaveIsLoggedOnceUntilASaveSucceeds) {
    auto folder = dir / "data";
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
