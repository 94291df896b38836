// The program refuses what it cannot do with one line naming the trouble, the usage text and exit
// status 2, before it plays a frame: numbers it cannot count to, an empty scene name or folder, and
// input script files that are endless, folders, pipes, empty, missing, or that step past the
// longest run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadFile;

struct Refusal {
    std::vector<std::string> args;  // "DIR" stands for a folder of the test's own
    std::string message;            // the whole first line after "bonerally: "
};

class BadCommandLine : public ::testing::Test {
protected:
    BadCommandLine() { fs::create_directories(dir / "scripts"); }

    // Runs the program headless with `args`; returns its exit status, and what it wrote.
    int Run(const std::vector<std::string>& args, std::string& out, std::string& err) {
        // Bounded in time: a refusal comes at once, and a file that would hold the program (a pipe) must not hold the suite.
        std::string command = "timeout 60 " + std::string(BONERALLY_BINARY_DIR) + "/bonerally --headless --data-dir '" + (dir / "data").string() + "'";
        for (std::string arg : args) {
            if (arg.starts_with("DIR")) arg = (dir / "scripts").string() + arg.substr(3);
            command += " '" + arg + "'";
        }
        command += " > '" + (dir / "out").string() + "' 2> '" + (dir / "err").string() + "'";
        int status = std::system(command.c_str());
        out = ReadFile(dir / "out");
        err = ReadFile(dir / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    test_support::TempDir temp{"badcli"};
    const fs::path dir = temp.path();
};

TEST_F(BadCommandLine, IsRefusedWithOneLineAndTheUsage) {
    const fs::path scripts = dir / "scripts";
    std::ofstream(scripts / "empty.json").flush();
    std::ofstream(scripts / "far.json") << R"([{"at": 1e300, "tap": "key:Space"}])";
    std::ofstream(scripts / "late.json") << R"([{"at": 10000000.5, "tap": "key:Space"}])";
    ASSERT_EQ(::mkfifo((scripts / "pipe").c_str(), 0600), 0);
    const std::vector<Refusal> refusals = {
        {{"--seconds", "nan"}, "--seconds takes 0 to 10000000, not 'nan'"},
        {{"--seconds", "inf"}, "--seconds takes 0 to 10000000, not 'inf'"},
        {{"--seconds", "-inf"}, "--seconds takes 0 to 10000000, not '-inf'"},
        {{"--seconds", "1e30"}, "--seconds takes 0 to 10000000, not '1e30'"},
        {{"--seconds", "1e999"}, "--seconds takes 0 to 10000000, not '1e999'"},
        {{"--seconds", "-1"}, "--seconds takes 0 to 10000000, not '-1'"},
        {{"--seconds", "-0.001"}, "--seconds takes 0 to 10000000, not '-0.001'"},
        {{"--seconds", "2s"}, "--seconds needs a number, not '2s'"},
        {{"--frames", "-1"}, "--frames takes 0 to 1000000000, not '-1'"},
        {{"--frames", "1000000001"}, "--frames takes 0 to 1000000000, not '1000000001'"},
        {{"--frames", "99999999999999999999"}, "--frames takes 0 to 1000000000, not '99999999999999999999'"},
        {{"--frames", "1.5"}, "--frames needs a number, not '1.5'"},
        {{"--truck", "10"}, "--truck takes 1 to 9, not '10'"},
        {{"--scene", ""}, "--scene needs the name of a scene"},
        {{"--scene", "NoSuchScene"}, "no scene named NoSuchScene"},
        {{"--input", "/dev/zero"}, "input script /dev/zero is a device, not a file"},
        {{"--input", "DIR"}, "input script " + scripts.string() + " is a folder, not a file"},
        {{"--input", "DIR/pipe"}, "input script " + (scripts / "pipe").string() + " is a named pipe, not a file"},
        {{"--input", "DIR/missing.json"}, "cannot read the input script " + (scripts / "missing.json").string()},
        {{"--input", "DIR/empty.json"}, "input script " + (scripts / "empty.json").string() + " is empty, not a script"},
        {{"--input", "DIR/far.json"}, "input script, step 0: \"at\" must be a number of seconds from 0 to 10000000"},
        {{"--input", "DIR/late.json"}, "input script, step 0: \"at\" must be a number of seconds from 0 to 10000000"},
        {{"--input", ""}, "--input needs a script file, not an empty name"},
        {{"--data-dir", ""}, "--data-dir needs a folder, not an empty name"},
        {{"--screenshot", ""}, "--screenshot needs a picture file, not an empty name"},
        {{"--size", "99999999999999999999x16"}, "--size must be between 16x16 and 8192x8192, not '99999999999999999999x16'"},
        {{"--size", "16x-99999999999999999999"}, "--size must be between 16x16 and 8192x8192, not '16x-99999999999999999999'"},
        {{"--size", "8193x16"}, "--size must be between 16x16 and 8192x8192, not '8193x16'"},
        {{"--size", "15x16"}, "--size must be between 16x16 and 8192x8192, not '15x16'"},
        {{"--size", "wide"}, "--size takes WIDTHxHEIGHT"},
    };
    for (const Refusal& refusal : refusals) {
        std::string out, err;
        EXPECT_EQ(Run(refusal.args, out, err), 2) << refusal.message;
        EXPECT_EQ(err.substr(0, err.find('\n')), "bonerally: " + refusal.message);
        EXPECT_NE(err.find(UsageText()), std::string::npos) << err;
        EXPECT_EQ(out, "") << refusal.message;
    }
}

// The bounds themselves are runs the program takes.
TEST(CommandLineBounds, TakeTheEndsOfEachRange) {
    EXPECT_EQ(ParseCommandLine({"--seconds", "0"}).seconds, 0.0);
    EXPECT_EQ(ParseCommandLine({"--seconds", "10000000"}).seconds, 1e7);
    EXPECT_EQ(ParseCommandLine({"--frames", "0"}).frames, 0);
    EXPECT_EQ(ParseCommandLine({"--frames", "1000000000"}).frames, 1000000000);
}

}  // namespace
