// A data folder the game cannot save in (gone during the run, read-only, full, or a file where the
// folder should be): the child plays on, passes a level, and the level grid shows it passed from
// the progress kept in memory; the log says so once; no good file is lost or changed.
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <functional>
#include <variant>

#include "PlayRun.h"
#include "level/BoneManager.h"
#include "level/LevelEnd.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/PreferencesFile.h"
#include "platform/ui/Button.h"
#include "progress/NrbfReader.h"
#include "progress/UserData.h"

namespace play_test {
namespace {
namespace fs = std::filesystem;

enum class Trouble { GoneDuringTheRun, ReadOnly, Full, AFile };

std::string Name(Trouble t) {
    switch (t) {
        case Trouble::GoneDuringTheRun: return "GoneDuringTheRun";
        case Trouble::ReadOnly: return "ReadOnly";
        case Trouble::Full: return "Full";
        case Trouble::AFile: return "AFile";
    }
    return "";
}


// A small folder of its own, as a file system of its own where the machine lets the test mount one.
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& at, const char* size) : at_(at) {
        fs::create_directories(at);
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", at.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool MakeReadOnly() { return mounted_ && ::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    fs::path at_;
    bool mounted_ = false;
};

// No file may grow while it stands: every write fails as on a full disk (the game ignores the
// signal the limit sends, and so does this test).
class NoRoomToWrite {
public:
    NoRoomToWrite() {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit none = before_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomToWrite() { ::setrlimit(RLIMIT_FSIZE, &before_); }
    NoRoomToWrite(const NoRoomToWrite&) = delete;
    NoRoomToWrite& operator=(const NoRoomToWrite&) = delete;

private:
    rlimit before_{};
};

// Usa1 on `data`, driven by `script`.
Options Usa1Run(const fs::path& data, const fs::path& script) {
    Options o;
    o.headless = true;
    o.scene = "Usa1";
    o.dataDir = data.string();
    o.seed = 1;
    o.inputScript = script.string();
    Log::SetEcho(false);
    Log::Clear();
    return o;
}

// The level driven (the gas held) to its completed panel, and its menu button to the level grid.
void DriveToTheGrid(Game& game, const std::function<void(int frame)>& everyFrame = {}) {
    auto* end = game.world().FindObjectOfType<LevelEnd>();
    for (int frame = 0; frame < 60 * 150 && !end->completed(); ++frame) {
        ASSERT_TRUE(game.Frame(Game::FixedFrameTime())) << game.error();
        if (everyFrame) everyFrame(frame);
    }
    ASSERT_TRUE(end->completed()) << "the level was not finished: " << ::testing::PrintToString(Log::Lines());
    game.world().Find("CompletedMenu")->GetComponent<Button>()->onClick.Invoke();  // a usage event, and the grid
    for (int frame = 0; frame < 60; ++frame) ASSERT_TRUE(game.Frame(Game::FixedFrameTime())) << game.error();
    EXPECT_EQ(game.world().scenes().activeSceneName(), "LevelSelect");
    EXPECT_EQ(UserData::instance->GetLevelStatus("Usa", 0), 1) << "the level passed is kept in memory";
}

using DataFolder = ::testing::TestWithParam<Trouble>;

TEST_P(DataFolder, TheGamePlaysOnWithProgressInMemorySaysSoOnceAndLosesNoGoodFile) {
    const Trouble trouble = GetParam();
    TempDir dir("datafolder");
    const fs::path data = trouble == Trouble::AFile ? dir / "data-is-a-file" : dir / "data";
    const std::string prefs = R"({"CoinCount": 7, "SelectedCar": 2})";
    const std::string progress = *engine::ReadWholeFile(fs::path(BONERALLY_FIXTURES_DIR) / "progress" / "desert-3.dat");
    const fs::path script = dir.Write("input.json", R"([{"at": 0.5, "press": "ui:GasPedal"}])");
    std::optional<SmallDisk> disk;
    std::optional<NoRoomToWrite> noRoom;
    if (trouble == Trouble::AFile) {
        dir.Write("data-is-a-file", prefs);
    } else {
        if (trouble != Trouble::GoneDuringTheRun) disk.emplace(data, "128k");
        dir.Write("data/prefs.json", prefs);
        dir.Write("data/UserData.dat", progress);
    }
    bool permissionsTaken = false;
    if (trouble == Trouble::ReadOnly && !disk->MakeReadOnly()) {
        if (::geteuid() == 0) GTEST_SKIP() << "no read-only folder for root: this machine lets the test mount no file system";
        fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
        permissionsTaken = true;
    }
    if (trouble == Trouble::Full) {
        if (disk->mounted()) {
            std::ofstream filler(data / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler << block && filler.flush()) {
            }
        } else {  // no disk of its own: a file-size limit makes every write fail as a full disk does
            noRoom.emplace();
        }
    }

    {
        Game game(Usa1Run(data, script));
        ASSERT_NO_FATAL_FAILURE(DriveToTheGrid(game, [&](int frame) {
            if (frame == 30 && trouble == Trouble::GoneDuringTheRun) fs::remove_all(data);
        }));
        // With what the progress file held, where it was there when the level read it.
        const bool fileWasRead = trouble == Trouble::ReadOnly || trouble == Trouble::Full;
        EXPECT_EQ(UserData::instance->GetLevelStatus("Desert", 3), fileWasRead ? 1 : 0);
    }
    noRoom.reset();

    EXPECT_EQ(Log::Count("not saved"), 1u) << ::testing::PrintToString(Log::Lines());
    EXPECT_EQ(Log::Count("keeps progress and preferences in memory"), 1u);
    if (trouble == Trouble::AFile) {
        EXPECT_EQ(engine::ReadWholeFile(data), prefs);
    } else if (trouble != Trouble::GoneDuringTheRun) {
        EXPECT_EQ(engine::ReadWholeFile(data / "prefs.json"), prefs);
        EXPECT_EQ(engine::ReadWholeFile(data / "UserData.dat"), progress);
        for (const auto& entry : fs::directory_iterator(data))
            EXPECT_TRUE(entry.path().filename() == "prefs.json" || entry.path().filename() == "UserData.dat" ||
                        entry.path().filename() == "filler")
                << entry.path();
    }
    if (permissionsTaken) fs::permissions(data, fs::perms::owner_all, fs::perm_options::add);
}

INSTANTIATE_TEST_SUITE_P(Troubles, DataFolder,
                         ::testing::Values(Trouble::GoneDuringTheRun, Trouble::ReadOnly, Trouble::Full, Trouble::AFile),
                         [](const auto& info) { return Name(info.param); });

// Something that is not a file where the game keeps one of its own (a named pipe, a link to an
// endless device, a link leading to a file elsewhere for the usage log, which is never followed):
// the game takes it at once for a file it cannot read, says so naming it, plays a level to its end
// with what it keeps in memory, and never replaces it. The other files are saved as ever.
struct Special {
    std::string file;
    std::string kind;  // "pipe", "zero" (a link to /dev/zero), "link" (to a good file elsewhere)
};
void PrintTo(const Special& s, std::ostream* os) { *os << s.file << " " << s.kind; }

using SpecialFile = ::testing::TestWithParam<Special>;

TEST_P(SpecialFile, IsRefusedAtOnceNamedAndNeverReplacedWhileTheChildPlaysOn) {
    const Special special = GetParam();
    TempDir dir("special");
    const fs::path data = dir / "data", path = data / special.file;
    const std::string prefs = R"({"CoinCount": 7, "SelectedCar": 2})", elsewhere = "{\"mine\": 1}\n";
    dir.Write("data/prefs.json", prefs);
    dir.Write("data/UserData.dat", *engine::ReadWholeFile(fs::path(BONERALLY_FIXTURES_DIR) / "progress" / "desert-3.dat"));
    dir.Write("elsewhere.jsonl", elsewhere);
    fs::remove(path);
    if (special.kind == "pipe") {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    if (special.kind == "zero") fs::create_symlink("/dev/zero", path);
    if (special.kind == "link") fs::create_symlink(dir / "elsewhere.jsonl", path);
    const fs::path script = dir.Write("input.json", R"([{"at": 0.5, "press": "ui:GasPedal"}])");

    {
        Game game(Usa1Run(data, script));
        ASSERT_NO_FATAL_FAILURE(DriveToTheGrid(game));
    }
    EXPECT_GE(Log::Count(path.string()), 1u) << ::testing::PrintToString(Log::Lines());
    EXPECT_LE(Log::Count("not saved"), 1u) << ::testing::PrintToString(Log::Lines());
    if (special.kind == "pipe") {
        EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::fifo);
    } else {
        EXPECT_TRUE(fs::is_symlink(path));
    }
    EXPECT_EQ(engine::ReadWholeFile(dir / "elsewhere.jsonl"), elsewhere);
    if (special.file != "prefs.json") {
        const engine::preferences_file::Read saved = engine::preferences_file::Parse(*engine::ReadWholeFile(data / "prefs.json"));
        EXPECT_GT(std::get<int32_t>(saved.values.at("CoinCount")), 7);
    }
    if (special.file != "UserData.dat") {
        const nrbf::ReadResult progress = nrbf::ReadUserData(*engine::ReadWholeFile(data / "UserData.dat"));
        ASSERT_TRUE(progress.ok()) << progress.error;
        EXPECT_EQ((*progress.levels.Find("Usa"))[0], 1);
        EXPECT_EQ((*progress.levels.Find("Desert"))[3], 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SpecialFile,
                         ::testing::Values(Special{"prefs.json", "pipe"}, Special{"prefs.json", "zero"}, Special{"UserData.dat", "pipe"},
                                           Special{"UserData.dat", "zero"}, Special{"usage-events.jsonl", "pipe"},
                                           Special{"usage-events.jsonl", "link"}),
                         [](const auto& info) {
                             std::string name = info.param.file.substr(0, info.param.file.find('.')) + "_" + info.param.kind;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Another copy of the game on the same data folder: with this one open on the level grid,
// `bonerally progress unlock` marks two Desert levels, and while this one drives a level a second
// game passes Desert1 and collects its coins. When this one then finishes its level, every passed
// level and every coin of all three is in the files (this one once wrote back the record it had
// read on the grid, and the Desert levels were gone), and its grid shows them.
TEST(AnotherCopy, SavingOnTheSameFolderLosesNoPassedLevelNorCoin) {
    TempDir dir("copies");
    const fs::path data = dir / "data";
    dir.Write("data/prefs.json", R"({"CoinCount": 100, "SelectedTheme": "Usa"})");
    const fs::path gas = dir.Write("gas.json", R"([{"at": 0.5, "press": "ui:GasPedal"}])");
    const fs::path later = dir.Write("later.json", R"([{"at": 2, "press": "ui:GasPedal"}])");  // once in the level
    const std::string program = std::string(BONERALLY_BINARY_DIR) + "/bonerally";
    auto shell = [](const std::string& command) {
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    Options o;
    o.headless = true;
    o.scene = "LevelSelect";
    o.dataDir = data.string();
    o.seed = 1;
    o.inputScript = later.string();
    Log::SetEcho(false);
    Game game(o);
    for (int frame = 0; frame < 30; ++frame) ASSERT_TRUE(game.Frame(Game::FixedFrameTime()));
    for (const char* level : {"3", "4"})
        ASSERT_EQ(shell(program + " progress unlock '" + (data / "UserData.dat").string() + "' Desert " + level), 0);

    game.world().scenes().LoadScene("Usa1");
    for (int frame = 0; frame < 60; ++frame) ASSERT_TRUE(game.Frame(Game::FixedFrameTime()));
    auto* end = game.world().FindObjectOfType<LevelEnd>();
    ASSERT_NE(end, nullptr);
    long otherCoins = -1;
    for (int frame = 0; frame < 60 * 150 && !end->completed(); ++frame) {
        ASSERT_TRUE(game.Frame(Game::FixedFrameTime())) << game.error();
        if (frame == 60 * 20) {  // the second game, from its start to its completed panel
            const fs::path report = dir / "other.json";
            ASSERT_EQ(shell(program + " --headless --scene Desert1 --seconds 75 --report --input '" + gas.string() + "' --data-dir '" +
                            data.string() + "' > '" + report.string() + "' 2>/dev/null"),
                      0);
            const std::string text = test_support::ReadFile(report);
            const json other = json::parse(text.substr(text.rfind("\n{") == std::string::npos ? 0 : text.rfind("\n{") + 1));
            ASSERT_EQ(other["level"]["state"], "completed") << text;
            otherCoins = other["level"]["coinsCollected"];
        }
    }
    ASSERT_TRUE(end->completed());
    ASSERT_GT(otherCoins, 0);
    const int ours = game.world().FindObjectOfType<BoneManager>()->coinsCollected;
    game.world().scenes().LoadScene("LevelSelect");
    for (int frame = 0; frame < 30; ++frame) ASSERT_TRUE(game.Frame(Game::FixedFrameTime()));

    const nrbf::ReadResult progress = nrbf::ReadUserData(*engine::ReadWholeFile(data / "UserData.dat"));
    ASSERT_TRUE(progress.ok()) << progress.error;
    EXPECT_EQ(*progress.levels.Find("Usa"), (LevelFlags{1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(*progress.levels.Find("Desert"), (LevelFlags{1, 0, 0, 1, 1, 0, 0, 0, 0}));
    for (int level : {0, 3, 4}) EXPECT_EQ(UserData::instance->GetLevelStatus("Desert", level), 1) << "the grid shows it";
    const engine::preferences_file::Read prefs = engine::preferences_file::Parse(*engine::ReadWholeFile(data / "prefs.json"));
    EXPECT_EQ(std::get<int32_t>(prefs.values.at("CoinCount")), 100 + ours + otherCoins) << "ours " << ours << ", the other's " << otherCoins;
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CoinCount"), 100 + ours + otherCoins);
}

}  // namespace
}  // namespace play_test
