// A good preferences or progress file that the game cannot read (permission denied) survives a run
// of the program and a `progress unlock` byte for byte. The program runs as a user who may not read
// the files: the test's own user when it is not root (the files are made unreadable to it), or the
// unprivileged user "nobody" where the suite runs as root (who reads everything).
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// What runs a command as a user who cannot read the test's files, or nothing where there is none.
std::optional<std::string> UnprivilegedPrefix() {
    if (::geteuid() != 0) return std::string();
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) return std::nullopt;
    const std::string ids = std::to_string(nobody->pw_uid);
    if (std::system("command -v setpriv >/dev/null 2>&1") == 0)
        return "setpriv --reuid=" + ids + " --regid=" + std::to_string(nobody->pw_gid) + " --clear-groups -- ";
    if (std::system("command -v runuser >/dev/null 2>&1") == 0) return "runuser -u nobody -- ";
    return std::nullopt;
}

int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(ProtectedFiles, AGoodFileThatCannotBeReadSurvivesAGameRunAndAProgressUnlock) {
    const std::optional<std::string> as = UnprivilegedPrefix();
    if (!as) GTEST_SKIP() << "running as root with no user \"nobody\" (or no setpriv/runuser) to run the program as";
    test_support::TempDir dir("protected");
    // Everything the program needs where that user may reach it: its own copy of the program, the
    // sandbox scene as its content, and a data folder it may write in (so that only the program's
    // own care keeps the files).
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const fs::path program = dir / "bonerally", content = dir / "content", data = dir / "data";
    fs::copy_file(fs::path(BONERALLY_BINARY_DIR) / "bonerally", program);
    dir.Write("content/settings.json", R"({"scenes": ["Sandbox"], "firstScene": "Sandbox"})");
    fs::create_directories(content / "scenes");
    fs::copy_file(fs::path(BONERALLY_CONTENT_DIR) / "scenes" / "Sandbox.json", content / "scenes" / "Sandbox.json");
    fs::create_directory(data);
    fs::permissions(data, fs::perms::all);
    const std::string prefs = R"({"CoinCount": 42, "SelectedTheme": "Desert"})";
    const std::string progress = Read(fs::path(BONERALLY_FIXTURES_DIR) / "progress" / "multi.dat");
    dir.Write("data/prefs.json", prefs);
    dir.Write("data/UserData.dat", progress);
    for (const char* file : {"prefs.json", "UserData.dat"})  // root's own, or nobody's at all
        fs::permissions(data / file, ::geteuid() == 0 ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);

    // The sandbox's trigger zone stores a count: the run changes a preference, which is not saved.
    const int game = Shell("BONERALLY_CONTENT=" + Quote(content) + " " + *as + Quote(program) +
                         " --headless --frames 300 --report --data-dir " + Quote(data) + " > " + Quote(dir / "out") +
                         " 2> " + Quote(dir / "err"));
    EXPECT_EQ(game, 0) << Read(dir / "err");
    EXPECT_NE(Read(dir / "out").find("\"SandboxEntries\":1"), std::string::npos) << Read(dir / "out");
    EXPECT_NE(Read(dir / "err").find("it is kept as it is"), std::string::npos) << Read(dir / "err");

    const int unlock = Shell(*as + Quote(program) + " progress unlock " + Quote(data / "UserData.dat") + " Usa 5 2> " +
                           Quote(dir / "err"));
    EXPECT_EQ(unlock, 1);
    EXPECT_NE(Read(dir / "err").find("it is kept as it is"), std::string::npos) << Read(dir / "err");

    for (const char* file : {"prefs.json", "UserData.dat"}) fs::permissions(data / file, fs::perms::owner_read);
    EXPECT_EQ(Read(data / "prefs.json"), prefs);
    EXPECT_EQ(Read(data / "UserData.dat"), progress);
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_TRUE(entry.path().filename() == "prefs.json" || entry.path().filename() == "UserData.dat")
            << "written beside them: " << entry.path();
}
