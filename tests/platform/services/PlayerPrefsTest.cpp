#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/PreferencesFile.h"
#include "support/TempDir.h"

using namespace engine;

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        Log::SetEcho(false);
    }
    void TearDown() override {
        PlayerPrefs::SaveInBackground(false);
        PlayerPrefs::Close();
    }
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

// A damaged file is logged once, read for what its lines still hold (the store writes one entry a
// line, so a bad byte costs the entry on its line), kept aside when the next set writes a good
// file, and a second damaged file never replaces the first: each is kept, numbered.
TEST_F(PlayerPrefsTest, DamagedFileIsReadForWhatItsLinesHoldKeptAsideNumberedAndReplacedByTheNextWrite) {
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("CoinCount", 4);
    PlayerPrefs::SetString("LastScene", "LevelSelect");
    PlayerPrefs::SetInt("SelectedCar", 2);
    const std::string good = *ReadWholeFile(file);
    ASSERT_EQ(good, "{\n \"CoinCount\": 4,\n \"LastScene\": \"LevelSelect\",\n \"SelectedCar\": 2\n}\n");
    auto with = [&](const std::string& from, const std::string& to) { return std::string(good).replace(good.find(from), from.size(), to); };
    using Entries = std::vector<std::pair<std::string, PlayerPrefs::Value>>;
    struct Damage {
        std::string bytes;
        Entries kept;
    };
    const Damage damages[] = {
        {with("LevelSelect\"", "LevelSelect"), {{"CoinCount", 4}, {"SelectedCar", 2}}},  // a quote lost
        {with("4,", "4\x01"), {{"LastScene", std::string("LevelSelect")}, {"SelectedCar", 2}}},
        {with("{\n", "[\n"), {{"CoinCount", 4}, {"LastScene", std::string("LevelSelect")}, {"SelectedCar", 2}}},
        {good.substr(0, good.find("SelectedCar") + 13), {{"CoinCount", 4}, {"LastScene", std::string("LevelSelect")}}},  // cut short
        {"{\"CoinCount\": 4", {{"CoinCount", 4}}},
        {"\x01\x02garbage", {}},
        {"[1,2,3]", {}},
    };
    int copy = 0;
    for (const Damage& damage : damages) {
        { std::ofstream(file, std::ios::binary | std::ios::trunc) << damage.bytes; }
        Log::Clear();
        PlayerPrefs::Open(file);
        EXPECT_EQ(Log::Count("damaged"), 1u) << damage.bytes;
        EXPECT_EQ(PlayerPrefs::Entries(), damage.kept) << damage.bytes;
        PlayerPrefs::SetInt("SelectedCar", 7);
        ++copy;
        const std::string aside = copy == 1 ? "prefs.json.damaged" : "prefs.json." + std::to_string(std::min(copy, kDamagedCopies)) + ".damaged";
        EXPECT_EQ(ReadWholeFile(dir / aside), damage.bytes) << aside;
        EXPECT_TRUE(Log::Contains("aside as " + aside)) << ::testing::PrintToString(Log::Lines());
        PlayerPrefs::Open(file);
        EXPECT_EQ(PlayerPrefs::GetInt("SelectedCar"), 7);
    }
    EXPECT_EQ(ReadWholeFile(dir / "prefs.json.damaged"), damages[0].bytes) << "the first damaged copy is kept";
}

// The file is capped as the progress file is: a larger one is damaged, only its first part is read
// (so a huge file takes no memory to speak of), and it is kept aside at the next save, which then
// writes a small file again. A value too long for the store is refused, and no log line shows more
// than the start of a value.
TEST_F(PlayerPrefsTest, ALargeFileIsDamagedAndALongValueIsRefused) {
    std::string huge = "{\n \"CoinCount\": 12,\n";
    const std::string entry = " \"Padding" + std::string(900, 'x');
    for (int i = 0; huge.size() < (40u << 20); ++i) huge += entry + std::to_string(i) + "\": \"" + std::string(100, 'y') + "\",\n";
    huge += " \"Z\": 1\n}\n";
    { std::ofstream(file, std::ios::binary) << huge; }
    PlayerPrefs::Open(file);
    EXPECT_TRUE(Log::Contains("is damaged (it is larger than 64 KB)"));
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 12);
    PlayerPrefs::SetInt("CoinCount", 13);
    EXPECT_EQ(std::filesystem::file_size(dir / "prefs.json.damaged"), huge.size());
    EXPECT_LE(std::filesystem::file_size(file), preferences_file::kLargestFile);
    for (const std::string& line : Log::Lines()) EXPECT_LT(line.size(), 300u) << line.substr(0, 300);

    Log::Clear();
    PlayerPrefs::SetString("LastScene", std::string(2000, 'L'));
    PlayerPrefs::SetString(std::string(2000, 'K'), "x");
    EXPECT_EQ(PlayerPrefs::GetString("LastScene", "ThemeSelect"), "ThemeSelect");
    EXPECT_EQ(Log::Count("not set"), 2u);
    for (const std::string& line : Log::Lines()) EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
    EXPECT_EQ(Log::Excerpt("short"), "short");
    EXPECT_EQ(Log::Excerpt(std::string(100, 'a') + "\n"), std::string(40, 'a') + "... (101 bytes)");
    EXPECT_EQ(Log::Excerpt("two\nlines"), "two?lines");
}

// Another copy of the game saving to the same file meanwhile (written here by hand, as the other
// copy's save would): the keys it set are kept and read, the coins it added are added to.
TEST_F(PlayerPrefsTest, ASaveMergesWithWhatAnotherCopySavedMeanwhile) {
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("CoinCount", 10);
    PlayerPrefs::SetString("SelectedTheme", "Usa");
    { std::ofstream(file, std::ios::trunc) << R"({"CoinCount": 15, "SelectedTheme": "Usa", "SelectedCar": 4})"; }
    EXPECT_EQ(PlayerPrefs::AddInt("CoinCount", 2, 0, 1000), 17) << "the other copy's five coins and these two";
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedCar"), 4);
    PlayerPrefs::SetString("SelectedTheme", "Desert");
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 17);
    EXPECT_EQ(PlayerPrefs::GetString("SelectedTheme"), "Desert");
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedCar"), 4);
    // Sums stay within their bounds, whatever the file holds.
    { std::ofstream(file, std::ios::trunc) << R"({"CoinCount": 2147483647})"; }
    EXPECT_EQ(PlayerPrefs::AddInt("CoinCount", 1, 0, 999999), 999999);
    { std::ofstream(file, std::ios::trunc) << R"({"CoinCount": -40})"; }
    PlayerPrefs::AddInt("CoinCount", 1, 0, 999999);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 1) << "a negative count is counted from 0";
}

// Only a missing file is a first run. One that is there but cannot be read (a folder in its place
// here; the program test makes one unreadable by permissions) is logged and never replaced while it
// cannot be read; the run's values live in memory, and once it reads again a save keeps what it
// holds beside them.
TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsNeverReplaced) {
    std::filesystem::create_directory(file);
    PlayerPrefs::Open(file);
    EXPECT_TRUE(Log::Contains("cannot read: it is a folder, not a file"));
    PlayerPrefs::SetInt("CoinCount", 41);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 41);
    std::filesystem::remove(file);
    { std::ofstream(file) << R"({"CoinCount": 40, "SelectedTheme": "Desert"})"; }
    PlayerPrefs::SetInt("CoinCount", 42);
    EXPECT_EQ(ReadWholeFile(file), "{\n \"CoinCount\": 42,\n \"SelectedTheme\": \"Desert\"\n}\n");
}

// A child process writes ever larger values and is killed at a random moment after its first
// finished write; whatever survives must be a complete file holding one of the pairs written (the
// padding of write k, and the counter of write k or of the write before).
TEST_F(PlayerPrefsTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    std::mt19937 rng(1234);
    const std::string padding(900, 'x');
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

// The game saves on a thread of its own: every coin and every choice made while saves are under
// way reaches the file, beside what another copy adds to it at the same time.
TEST_F(PlayerPrefsTest, SavesBesideTheGameKeepEveryCoinAndChoice) {
    PlayerPrefs::Open(file);
    PlayerPrefs::SaveInBackground(true);
    for (int i = 0; i < 3000; ++i) {
        PlayerPrefs::AddInt("CoinCount", 1, 0, 999999);
        if (i % 100 == 0) PlayerPrefs::SetString("LastScene", "Level" + std::to_string(i));
        if (i == 1500) {  // another copy, under the folder's lock as every copy saves
            FolderLock lock(file);
            ASSERT_TRUE(lock.ok());
            auto there = preferences_file::Parse(ReadWholeFile(file).value_or("{}")).values;
            there["CoinCount"] = std::get<int32_t>(there["CoinCount"]) + 50;
            there["SelectedCar"] = 4;
            ASSERT_TRUE(WriteFileAtomically(file, preferences_file::Write(there)));
        }
    }
    EXPECT_LE(PlayerPrefs::GetInt("CoinCount"), 3050);
    PlayerPrefs::Flush();
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 3050) << "once saved, the other copy's coins are in the count";
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedCar"), 4);
    PlayerPrefs::SaveInBackground(false);
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 3050);
    EXPECT_EQ(PlayerPrefs::GetString("LastScene"), "Level2900");
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedCar"), 4);
}

// A save that fails beside the game keeps what it was to write, and the next one writes it with
// what came after; turning the thread off (the game ending) writes what is left.
TEST_F(PlayerPrefsTest, AFailedSaveBesideTheGameIsWrittenByTheNextOne) {
    const auto later = dir / "later" / "prefs.json";
    PlayerPrefs::Open(later);  // its folder is not there yet: saves fail
    PlayerPrefs::SaveInBackground(true);
    PlayerPrefs::SetInt("CoinCount", 5);
    PlayerPrefs::AddInt("Spins", 1, 0, 10);
    PlayerPrefs::Flush();
    EXPECT_EQ(Log::Count("Preferences not saved"), 1u);
    std::filesystem::create_directories(later.parent_path());
    PlayerPrefs::AddInt("CoinCount", 2, 0, 999999);
    PlayerPrefs::SetString("LastScene", "ThemeSelect");
    PlayerPrefs::SaveInBackground(false);
    PlayerPrefs::Open(later);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Spins"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("LastScene"), "ThemeSelect");
    EXPECT_EQ(Log::Count("Preferences not saved"), 1u);
}
