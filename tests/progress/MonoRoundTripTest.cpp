// Round trips through the real .NET runtime: Mono's BinaryFormatter writes what we read and reads
// what we write. The C# side (ProgressRoundTrip.cs) is compiled here, at test time, with mcs.
// Without mcs or mono the test is skipped on a developer's machine and fails under CI (CI set).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "TestSupport.h"
#include "progress/NrbfReader.h"
#include "progress/NrbfWriter.h"
#include "support/MachineNeeds.h"

using namespace progress_test;

namespace {

struct Result {
    int code = -1;
    std::string out;
};
Result Shell(const std::string& command) {
    Result r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
    int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

std::string Lines(const LevelMap& map) {  // the format of `progress dump`
    std::string s;
    for (const auto& [theme, flags] : map.entries()) {
        s += theme + ":";
        for (std::size_t i = 0; i < 9; ++i) s += (i ? "," : " ") + std::to_string(flags[i]);
        s += "\n";
    }
    return s;
}

LevelMap ManyThemes() {
    LevelMap map = Multi();
    const char* more[] = {"Rainforest", "Himalayans", "KidsRoom", "Wüste", "長城", "Space 🚀", "Moon", "Mars",
                          "Ice", "Jungle", "Farm", "City", "Beach", "Volcano", "Canyon", "Forest"};
    int n = 0;
    for (const char* theme : more) {
        LevelFlags& f = map.Add(theme);
        for (int i = 0; i < 9; ++i) f[static_cast<std::size_t>(i)] = ((n + i) % 3 == 0) ? 1 : 0;
        ++n;
    }
    return map;
}

}  // namespace

TEST(MonoRoundTrip, TheRuntimeReadsWhatWeWriteAndWritesWhatWeRead) {
    if (Shell("command -v mcs >/dev/null && command -v mono >/dev/null").code != 0)
        SKIP_OR_FAIL_UNDER_CI("mcs or mono is missing: install mono-mcs and mono-runtime (tools/deps.sh)");
    TempDir dir;
    const auto exe = dir / "Assembly-CSharp.exe";
    const auto source = std::filesystem::path(PROGRESS_TEST_SOURCE_DIR) / "ProgressRoundTrip.cs";
    Result compiled = Shell("mcs -nologo -out:" + Quote(exe) + " " + Quote(source) + " 2>&1");
    ASSERT_EQ(compiled.code, 0) << compiled.out;
    const std::string mono = "mono " + Quote(exe) + " ";

    for (const LevelMap& map : {LevelMap{}, Desert3(), Multi(), ManyThemes()}) {
        SCOPED_TRACE(Lines(map));
        // The runtime writes; we read, and write the very same bytes for the same record.
        WriteBytes(dir / "themes.txt", Lines(map));
        ASSERT_EQ(Shell(mono + "write " + Quote(dir / "net.dat") + " " + Quote(dir / "themes.txt")).code, 0);
        const std::string netBytes = ReadBytes(dir / "net.dat");
        nrbf::ReadResult read = nrbf::ReadUserData(netBytes);
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(read.levels, map);
        EXPECT_EQ(nrbf::WriteUserData(map), netBytes);

        // We write; the runtime reads it back as written, and writes it out again unchanged.
        WriteBytes(dir / "ours.dat", nrbf::WriteUserData(map));
        Result shown = Shell(mono + "read " + Quote(dir / "ours.dat"));
        ASSERT_EQ(shown.code, 0);
        EXPECT_EQ(shown.out, Lines(map));
        ASSERT_EQ(Shell(mono + "copy " + Quote(dir / "ours.dat") + " " + Quote(dir / "again.dat")).code, 0);
        EXPECT_EQ(ReadBytes(dir / "again.dat"), ReadBytes(dir / "ours.dat"));
    }

    // The runtime refuses the truncated fixture the way its README says.
    Result truncated = Shell(mono + "read " + Quote(std::filesystem::path(BONERALLY_FIXTURES_DIR) / "progress" /
                                                    "truncated.dat") + " 2>&1");
    EXPECT_EQ(truncated.code, 1);
    EXPECT_NE(truncated.out.find("End of Stream encountered before parsing was completed"), std::string::npos)
        << truncated.out;
}
