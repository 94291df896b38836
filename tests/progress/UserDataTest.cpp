// The progress record and its file: edge cases, the failures it handles, and a crash test.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <stdexcept>

#include "TestSupport.h"
#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/SaveTrouble.h"
#include "progress/NrbfReader.h"
#include "progress/NrbfWriter.h"
#include "progress/StoredCoins.h"
#include "progress/UserData.h"

using namespace progress_test;

namespace {

const char* const kThemes[] = {"Usa", "Rainforest", "Desert", "Himalayans", "GreatWall", "Russia"};

// Gives each test its own data folder and an empty shared record. The record and the log are
// global to the process, so without the reset in SetUp a test would see what the one before it
// left behind.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Application::SetPersistentDataPath(dir_.path());
        UserData::instance = nullptr;  // a new process
    }
    void TearDown() override { UserData::instance = nullptr; }

    // What a menu hub does on a scene other than the first.
    void MenuHubCreated() {
        // Constructing an object fills `instance` if it is null and otherwise leaves it alone. The
        // shared record outlives this local object, so a second call just loads the file again
        // into the same record.
        UserData created;
        UserData::instance->LoadConfiguration();
    }
    std::filesystem::path File() const { return dir_ / "UserData.dat"; }
    // Reads the file with the reader directly, so a check of what was saved does not depend on
    // UserData's own loading.
    LevelMap FileLevels() const {
        nrbf::ReadResult r = nrbf::ReadUserData(ReadBytes(File()));
        EXPECT_TRUE(r.ok()) << r.error;
        return r.levels;
    }

    TempDir dir_;
};

}  // namespace

TEST_F(UserDataTest, FreshInstallation) {
    MenuHubCreated();
    // The creation line is the whole log: a file that does not exist yet is normal and not
    // reported.
    EXPECT_EQ(engine::Log::Lines(), std::vector<std::string>{"UserData Instance created"});
    for (const char* theme : kThemes) {
        for (int i = 0; i < 9; ++i) EXPECT_EQ(UserData::instance->GetLevelStatus(theme, i), 0);
        EXPECT_EQ(UserData::instance->GetNextAvailableLevel(theme), 0);
    }
    // Loading and asking for levels create no file; that waits for the first passed level.
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(UserData::FilePath(), File());
}

TEST_F(UserDataTest, OnlyTheFirstObjectBecomesTheSharedRecordAndLogs) {
    UserData first;
    // Holds on to the record so that the next check can tell whether the second object replaced
    // it.
    std::shared_ptr<UserData> shared = UserData::instance;
    ASSERT_TRUE(shared);
    UserData second;
    EXPECT_EQ(UserData::instance, shared);
    EXPECT_TRUE(second.unlockedLevels.empty());
    EXPECT_EQ(engine::Log::Count("UserData Instance created"), 1u);
    second.UnlockLevel("Usa", 0);  // works on the shared record, whichever object it is called on
    EXPECT_EQ(first.GetLevelStatus("Usa", 0), 1);
    // The object's own map stays empty even though the call went through it.
    EXPECT_TRUE(second.unlockedLevels.empty());
}

TEST_F(UserDataTest, UnlockDesert3WritesTheRuntimesBytes) {
    MenuHubCreated();
    UserData::instance->UnlockLevel("Desert", 3);
    EXPECT_EQ(ReadBytes(File()), Fixture("desert-3.dat"));
    // One past the highest passed level, 3 + 1 = 4, although levels 0 to 2 were not passed.
    EXPECT_EQ(UserData::instance->GetNextAvailableLevel("Desert"), 4);
    EXPECT_EQ(UserData::instance->GetLevelStatus("Desert", 3), 1);
    EXPECT_EQ(UserData::instance->GetLevelStatus("Desert", 2), 0);
}

TEST_F(UserDataTest, HighestPassedIndexDecides) {
    MenuHubCreated();
    UserData::instance->UnlockLevel("Usa", 0);
    UserData::instance->UnlockLevel("Usa", 5);
    // Levels 1 to 4 are still open, but the gap does not count: 5 + 1 = 6.
    EXPECT_EQ(UserData::instance->GetNextAvailableLevel("Usa"), 6);
}

TEST_F(UserDataTest, UnlockingAPassedLevelStillRewritesTheFile) {
    MenuHubCreated();
    UserData::instance->UnlockLevel("Desert", 3);
    // Without the file, a save skipped because the flag was already set would leave nothing to
    // read below.
    std::filesystem::remove(File());
    UserData::instance->UnlockLevel("Desert", 3);
    EXPECT_EQ(ReadBytes(File()), Fixture("desert-3.dat"));
}

TEST_F(UserDataTest, ProgressSurvivesARestart) {
    MenuHubCreated();
    UserData::instance->UnlockLevel("Usa", 0);
    UserData::instance->UnlockLevel("Usa", 1);
    UserData::instance->UnlockLevel("Usa", 2);
    UserData::instance->UnlockLevel("Desert", 3);
    UserData::instance->UnlockLevel("GreatWall", 8);
    // A copy, because the record itself goes away with the instance.
    LevelMap before = UserData::instance->unlockedLevels;

    UserData::instance = nullptr;  // restart
    engine::Log::Clear();
    MenuHubCreated();
    EXPECT_EQ(UserData::instance->unlockedLevels, before);
    EXPECT_EQ(engine::Log::Lines(), std::vector<std::string>{"UserData Instance created"});  // read back: no log
    // The instance exists by now, so this loads over a filled record, and the themes must not be
    // doubled or lost.
    MenuHubCreated();  // every later menu scene re-reads the file
    EXPECT_EQ(UserData::instance->unlockedLevels, before);
}

TEST_F(UserDataTest, ReadsTheRuntimesFileWithLeftoversAfterTheEndRecord) {
    WriteBytes(File(), Fixture("multi.dat") + std::string(500, '\x07'));
    MenuHubCreated();
    EXPECT_EQ(UserData::instance->unlockedLevels, Multi());
    // The single line is the creation message, so the leftovers raised no complaint.
    EXPECT_EQ(engine::Log::Lines().size(), 1u);
}

TEST_F(UserDataTest, TruncatedFileIsLoggedOnceKeptAsideAndReplacedByTheNextPassedLevel) {
    const std::string truncated = Fixture("truncated.dat");
    WriteBytes(File(), truncated);
    MenuHubCreated();
    // The creation message and one line for the failed read, which carries both the reader's text
    // and the path.
    EXPECT_EQ(engine::Log::Lines().size(), 2u);
    EXPECT_EQ(engine::Log::Count("End of Stream encountered before parsing was completed"), 1u);
    EXPECT_EQ(engine::Log::Count(File().string()), 1u);
    EXPECT_TRUE(UserData::instance->unlockedLevels.empty());
    EXPECT_EQ(ReadBytes(File()), truncated);  // left in place

    // Loading leaves the damaged file where it is; the next save is what moves it aside and writes
    // the new one.
    UserData::instance->UnlockLevel("Desert", 3);
    EXPECT_EQ(FileLevels(), Desert3());
    EXPECT_EQ(ReadBytes(dir_ / "UserData.dat.damaged"), truncated);  // for a parent or support to rescue
}

TEST_F(UserDataTest, GarbledFileLeavesTheRecordAsItWas) {
    MenuHubCreated();
    UserData::instance->UnlockLevel("Usa", 4);
    std::shared_ptr<UserData> kept = UserData::instance;
    WriteBytes(File(), "this is not a progress file");
    engine::Log::Clear();
    MenuHubCreated();
    EXPECT_EQ(engine::Log::Lines().size(), 1u);
    EXPECT_EQ(UserData::instance, kept);
    EXPECT_EQ(UserData::instance->GetLevelStatus("Usa", 4), 1);
    MenuHubCreated();  // every menu reads it again: said once
    MenuHubCreated();
    EXPECT_EQ(engine::Log::Lines().size(), 1u) << ::testing::PrintToString(engine::Log::Lines());
    WriteBytes(File(), Fixture("truncated.dat"));  // damaged another way: said again
    MenuHubCreated();
    EXPECT_EQ(engine::Log::Lines().size(), 2u);
}

TEST_F(UserDataTest, ForeignRootIsSilent) {
    WriteBytes(File(), [] {
        std::string bytes = Fixture("desert-3.dat");
        // "Settings" has eight letters like "UserData", so the length byte before the name stays
        // right and the stream still parses.
        return bytes.replace(bytes.find("UserData"), 8, "Settings");
    }());
    MenuHubCreated();
    EXPECT_EQ(engine::Log::Lines(), std::vector<std::string>{"UserData Instance created"});
    EXPECT_TRUE(UserData::instance->unlockedLevels.empty());
    // A root of another class gives a null result, where damaged bytes are an error.
    EXPECT_EQ(Serializer::Load<UserData>(File()), nullptr);
}

TEST_F(UserDataTest, LevelIndexOutsideZeroToEight) {
    MenuHubCreated();
    EXPECT_THROW(UserData::instance->UnlockLevel("Desert", 9), std::out_of_range);
    EXPECT_THROW(UserData::instance->UnlockLevel("Desert", -1), std::out_of_range);
    EXPECT_THROW(UserData::instance->GetLevelStatus("Desert", 9), std::out_of_range);
    // The index is checked before anything changes: neither the theme nor the file was created.
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_TRUE(UserData::instance->unlockedLevels.empty());
}

TEST_F(UserDataTest, SaveErrorsGoToTheCaller) {
    MenuHubCreated();
    // The path changes after loading, so the save is the first step to meet the absent folder.
    engine::Application::SetPersistentDataPath(dir_ / "no-such-folder");
    EXPECT_THROW(UserData::instance->UnlockLevel("Desert", 3), std::runtime_error);
    EXPECT_EQ(UserData::instance->GetLevelStatus("Desert", 3), 1);  // the flag is already set
    EXPECT_THROW(Serializer::Save(dir_ / "no-such-folder" / "x.dat", *UserData::instance), std::runtime_error);
}

// A file that is there but cannot be read (here a folder in its place; the program test makes one
// unreadable by permissions) is logged and never replaced; once it reads again, the next save
// keeps all it holds beside the levels passed meanwhile.
TEST_F(UserDataTest, AFileThatCannotBeReadIsNeverReplacedAndOneThatReadsAgainIsMergedWith) {
    std::filesystem::create_directory(File());
    MenuHubCreated();
    EXPECT_EQ(engine::Log::Lines().size(), 2u);
    EXPECT_TRUE(UserData::instance->unlockedLevels.empty());
    EXPECT_THROW(UserData::instance->UnlockLevel("Usa", 4), std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(File()));
    EXPECT_EQ(UserData::instance->GetLevelStatus("Usa", 4), 1);  // the flag is set all the same

    std::filesystem::remove(File());
    WriteBytes(File(), Fixture("multi.dat"));
    UserData::instance->UnlockLevel("Usa", 5);
    LevelMap expected = Multi();
    expected.SetPassed("Usa", 4);
    expected.SetPassed("Usa", 5);
    EXPECT_EQ(FileLevels(), expected);
    EXPECT_EQ(UserData::instance->unlockedLevels, expected) << "the record now holds the file's levels too";
    EXPECT_FALSE(std::filesystem::exists(dir_ / "UserData.dat.damaged"));
}

TEST_F(UserDataTest, NoInstanceIsAClearError) {
    UserData object;
    // The object outlives the shared record, and its methods work on that record, so they must
    // report its absence.
    UserData::instance = nullptr;
    EXPECT_THROW(object.GetLevelStatus("Usa", 0), std::logic_error);
    EXPECT_THROW(object.UnlockLevel("Usa", 0), std::logic_error);
}

// A child process saves over and over, alternating two records, and is killed at a random moment;
// the file then always reads back as one of them, never torn.
TEST_F(UserDataTest, KilledWhileSavingNeverLosesProgress) {
    const LevelMap before = Desert3();
    const LevelMap after = Map({{"Usa", {1, 1, 1, 1, 1, 1, 1, 1, 1}}, {"Rainforest", {1, 0, 1, 0, 1, 0, 1, 0, 1}},
                                {"Desert", {0, 0, 0, 1, 1, 0, 0, 0, 0}}, {"Himalayans", {1, 0, 0, 0, 0, 0, 0, 0, 0}},
                                {"GreatWall", {0, 1, 0, 0, 0, 0, 0, 0, 0}}, {"Russia", {0, 0, 1, 0, 0, 0, 0, 0, 0}}});
    MenuHubCreated();
    UserData::instance->unlockedLevels = before;
    UserData::instance->SaveConfiguration();
    LevelMap both = before;  // each save keeps what the file holds
    both.MergeFrom(after);

    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    int killedMidWrite = 0, sawBefore = 0, sawAfter = 0;
    const int kRuns = 150;
    for (int run = 0; run < kRuns; ++run) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                for (unsigned i = 0;; ++i) {
                    UserData::instance->unlockedLevels = (i % 2) ? before : after;
                    UserData::instance->SaveConfiguration();
                }
            } catch (...) {
            }
            ::_exit(3);
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";

        nrbf::ReadResult r = nrbf::ReadUserData(ReadBytes(File()));
        ASSERT_TRUE(r.ok()) << "run " << run << ": " << r.error;
        ASSERT_TRUE(r.levels == before || r.levels == both) << "run " << run;
        (r.levels == before ? sawBefore : sawAfter)++;
        // A kill between creating the temporary file and renaming it leaves the temporary file.
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            if (entry.path().filename() != "UserData.dat") {
                std::filesystem::remove(entry.path());
                ++killedMidWrite;
            }
    }
    EXPECT_GT(killedMidWrite, 0) << "no kill landed inside a save";
    std::printf("%d kills, %d inside a write; file held the old record %d times, the new %d times\n", kRuns,
                killedMidWrite, sawBefore, sawAfter);
    // The game reads it too.
    engine::Log::Clear();
    MenuHubCreated();
    EXPECT_TRUE(engine::Log::Lines().empty());
    EXPECT_TRUE(UserData::instance->unlockedLevels == before || UserData::instance->unlockedLevels == both);
}

// Two games saving into one data folder at once (two windows of the game), each passing levels from
// the record it read at its start and collecting a coin with each: every save succeeds, whoever
// reads the progress file meanwhile finds one whole record, and at the end the files hold every
// level either passed and every coin either collected.
TEST_F(UserDataTest, TwoWritersAtOnceLoseNoPassedLevelNorCoinNorTearTheFile) {
    const char* const worlds[2][3] = {{"Usa", "Desert", "Russia"}, {"Rainforest", "Himalayans", "GreatWall"}};
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            char go = 0;
            if (::read(ready[0], &go, 1) != 1) ::_exit(101);
            int failed = 0;
            engine::PlayerPrefs::Open(dir_ / "prefs.json");
            MenuHubCreated();
            for (int round = 0; round < 4; ++round)  // each level passed again and again
                for (const char* world : worlds[w])
                    for (int level = 0; level < 9; ++level) {
                        try {
                            UserData::instance->UnlockLevel(world, level);
                        } catch (const std::exception&) {
                            ++failed;
                        }
                        prefs::AddCoins(1);
                    }
            ::_exit(std::min(failed + (engine::SaveTrouble::failing() ? 100 : 0), 100));
        }
    }
    ASSERT_EQ(::write(ready[1], "gg", 2), 2);  // both start at once
    auto running = [](pid_t w) {  // without reaping it
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(w), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    };
    int reads = 0, torn = 0;
    while (running(writers[0]) || running(writers[1])) {
        if (!std::filesystem::exists(File())) continue;
        nrbf::ReadResult r = nrbf::ReadUserData(ReadBytes(File()));
        ++reads;
        if (!r.ok()) ++torn;
    }
    for (pid_t w : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(w, &status, 0), w);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves failed";
    }
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    const LevelMap file = FileLevels();
    EXPECT_EQ(file.size(), 6u);
    for (const auto& pair : worlds)
        for (const char* world : pair) {
            const LevelFlags* flags = file.Find(world);
            ASSERT_TRUE(flags) << world;
            EXPECT_EQ(*flags, (LevelFlags{1, 1, 1, 1, 1, 1, 1, 1, 1})) << world;
        }
    engine::PlayerPrefs::Open(dir_ / "prefs.json");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CoinCount"), 2 * 4 * 27) << "a coin for each level passed";
    engine::PlayerPrefs::Close();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 2) << "a temporary file was left";
}
