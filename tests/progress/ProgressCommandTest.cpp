// `bonerally progress dump|unlock`, called as main calls it.
#include <gtest/gtest.h>

#include <sstream>

#include "TestSupport.h"
#include "progress/ProgressCommand.h"

using namespace progress_test;

namespace {

// Each test calls the command in process with string streams in place of the console, so it can
// check exit code, output and error text together. The codes are 0 for done, 1 for a file that
// could not be read or written and 2 for wrong words. Tests that write do so in a temporary
// folder, and several run dump after unlock to see what the file now holds.
struct Outcome {
    int code;
    std::string out, err;
};
Outcome Progress(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = RunProgressCommand(args, out, err);
    return {code, out.str(), err.str()};
}
// Gives the path for the command to open itself, where Fixture gives the bytes to compare with.
std::string FixturePath(const std::string& name) {
    return (std::filesystem::path(BONERALLY_FIXTURES_DIR) / "progress" / name).string();
}

}  // namespace

// One line per theme in the file's own order, with the flags of levels 0 to 8 from left to right.
// An empty record prints nothing and is still a success.
TEST(ProgressCommand, DumpsTheFixtures) {
    Outcome multi = Progress({"dump", FixturePath("multi.dat")});
    EXPECT_EQ(multi.code, 0) << multi.err;
    EXPECT_EQ(multi.out,
              "Usa: 1,1,1,0,0,0,0,0,0\n"
              "Desert: 0,0,0,1,0,0,0,0,0\n"
              "Russia: 0,0,0,0,0,0,0,0,0\n"
              "GreatWall: 1,1,1,1,1,1,1,1,1\n");
    EXPECT_EQ(Progress({"dump", FixturePath("desert-3.dat")}).out, "Desert: 0,0,0,1,0,0,0,0,0\n");
    Outcome empty = Progress({"dump", FixturePath("empty.dat")});
    EXPECT_EQ(empty.code, 0);
    EXPECT_EQ(empty.out, "");
}

TEST(ProgressCommand, DumpOfABadFileFailsWithTheReadError) {
    Outcome truncated = Progress({"dump", FixturePath("truncated.dat")});
    EXPECT_EQ(truncated.code, 1);
    EXPECT_EQ(truncated.out, "");
    EXPECT_NE(truncated.err.find("End of Stream encountered before parsing was completed"), std::string::npos);
    TempDir dir;
    // A missing file fails, unlike the empty record above, which exits with 0.
    Outcome missing = Progress({"dump", (dir / "UserData.dat").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos);
}

TEST(ProgressCommand, UnlockCreatesAndExtendsTheFile) {
    TempDir dir;
    const std::string file = (dir / "UserData.dat").string();
    Outcome first = Progress({"unlock", file, "Desert", "3"});
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(ReadBytes(file), Fixture("desert-3.dat"));
    EXPECT_EQ(Progress({"unlock", file, "Usa", "8"}).code, 0);
    EXPECT_EQ(Progress({"unlock", file, "Desert", "0"}).code, 0);
    // Flags add up over runs: Desert got 3 and then 0, so it reads 1,0,0,1. It stays ahead of Usa
    // because it was added first.
    EXPECT_EQ(Progress({"dump", file}).out, "Desert: 1,0,0,1,0,0,0,0,0\nUsa: 0,0,0,0,0,0,0,0,1\n");
}

TEST(ProgressCommand, UnlockOverADamagedFileKeepsItAsideAndStartsAfreshAsTheGameDoes) {
    TempDir dir;
    const std::string file = (dir / "UserData.dat").string();
    // A second damaged file never replaces the first: each is kept, numbered.
    std::string renamed = Fixture("multi.dat");
    // Changing the case of one letter keeps every length intact, so only the member's name is
    // wrong.
    renamed[renamed.find("KeyValuePairs")] = 'k';
    const std::string damaged[] = {Fixture("truncated.dat"), "not a progress file at all", renamed};
    const char* const keptAs[] = {"UserData.dat.damaged", "UserData.dat.2.damaged", "UserData.dat.3.damaged"};
    for (int i = 0; i < 3; ++i) {
        WriteBytes(file, damaged[i]);
        Outcome run = Progress({"unlock", file, "Russia", "1"});
        // Damage is reported on the error stream, yet the unlock itself succeeds.
        EXPECT_EQ(run.code, 0);
        EXPECT_NE(run.err.find(std::string("kept aside as ") + keptAs[i]), std::string::npos) << run.err;
        // Only Russia is listed: nothing from the damaged file is carried into the new one.
        EXPECT_EQ(Progress({"dump", file}).out, "Russia: 0,1,0,0,0,0,0,0,0\n");
        EXPECT_EQ(ReadBytes(dir / keptAs[i]), damaged[i]);
    }
    // Checked again after the loop, since the check inside it sees the first copy before the later
    // runs could overwrite it.
    EXPECT_EQ(ReadBytes(dir / keptAs[0]), damaged[0]);
}

// A byte changed in the record's structure (here a letter of "KeyValuePairs" in a file of three
// worlds) is a damaged file, never an empty record: dump says why and fails.
TEST(ProgressCommand, DumpOfARecordThatDoesNotAddUpFails) {
    TempDir dir;
    const std::string file = (dir / "UserData.dat").string();
    for (const char* theme : {"Usa", "Desert", "Russia"})
        for (int i = 0; i < 9; ++i) ASSERT_EQ(Progress({"unlock", file, theme, std::to_string(i)}).code, 0);
    std::string bytes = ReadBytes(file);
    // Guards the fixed offset: if the layout shifts, the test stops here instead of damaging some
    // other byte.
    ASSERT_EQ(bytes[630], 'K');
    bytes[630] = 'k';
    WriteBytes(file, bytes);
    Outcome dump = Progress({"dump", file});
    EXPECT_EQ(dump.code, 1);
    EXPECT_EQ(dump.out, "");
    EXPECT_NE(dump.err.find("member \"keyValuePairs\""), std::string::npos) << dump.err;
}

// A file that is there but cannot be read (a folder in its place here; the program test makes one
// unreadable by permissions) is left alone.
TEST(ProgressCommand, UnlockNeverReplacesAFileThatCannotBeRead) {
    TempDir dir;
    const auto file = dir / "UserData.dat";
    std::filesystem::create_directory(file);
    Outcome run = Progress({"unlock", file.string(), "Usa", "1"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("it is kept as it is"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::is_directory(file));
    // The one entry is the folder itself, so neither a kept copy nor a temporary file was left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "nothing written beside it";
}

TEST(ProgressCommand, WrongWords) {
    TempDir dir;
    const std::string file = (dir / "UserData.dat").string();
    // In order: no words, no file, an unknown verb, no level, a level past 8, a negative one,
    // trailing letters, then theme names that are empty, hold a line break or are not UTF-8.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"dump"}, {"list", file}, {"unlock", file, "Usa"}, {"unlock", file, "Usa", "9"},
             {"unlock", file, "Usa", "-1"}, {"unlock", file, "Usa", "3x"}, {"unlock", file, "", "3"},
             {"unlock", file, "Us\na", "3"}, {"unlock", file, "\xFF", "3"}}) {
        Outcome run = Progress(args);
        EXPECT_EQ(run.code, 2) << testing::PrintToString(args);
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
    // Wrong words are refused before anything is written.
    EXPECT_FALSE(std::filesystem::exists(file));
    // The words are right here and the save fails for want of its folder, hence 1 and not 2.
    EXPECT_EQ(Progress({"unlock", (dir / "missing" / "UserData.dat").string(), "Usa", "0"}).code, 1);
}
