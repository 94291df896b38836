// A data folder the game cannot save in (gone during the run, read-only, full, or a file where the
// folder should be): the child plays on, passes a level, and the level grid shows it passed from
// the progress kept in memory; the log says so once; no good file is lost or changed.
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "PlayRun.h"
#include "level/LevelEnd.h"
#include "platform/services/AtomicFile.h"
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

    Options o;
    o.headless = true;
    o.scene = "Usa1";
    o.dataDir = data.string();
    o.seed = 1;
    o.inputScript = script.string();
    Log::SetEcho(false);
    Log::Clear();
    {
        Game game(o);
        auto* end = game.world().FindObjectOfType<LevelEnd>();
        for (int frame = 0; frame < 60 * 150 && !end->completed(); ++frame) {
            ASSERT_TRUE(game.Frame(Game::FixedFrameTime())) << game.error();
            if (frame == 30 && trouble == Trouble::GoneDuringTheRun) fs::remove_all(data);
        }
        ASSERT_TRUE(end->completed()) << "the level was not finished: " << ::testing::PrintToString(Log::Lines());
        game.world().scenes().LoadScene("LevelSelect");  // the completed panel's menu button
        for (int frame = 0; frame < 60; ++frame) ASSERT_TRUE(game.Frame(Game::FixedFrameTime())) << game.error();
        EXPECT_EQ(game.world().scenes().activeSceneName(), "LevelSelect");
        EXPECT_EQ(UserData::instance->GetLevelStatus("Usa", 0), 1) << "the level passed is kept in memory";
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

}  // namespace
}  // namespace play_test
