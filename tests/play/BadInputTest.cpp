// Bad input gets a clear message and loses nothing: a script naming a control that is not there
// stops the program, and a vehicle template with pieces missing is named once in the log and
// still drives.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "PlayRun.h"
#include "platform/content/ContentLoader.h"
#include "support/ContentCopy.h"

namespace play_test {
namespace {

using test_support::ReadFile;

// Runs the built program as a separate process, since what is checked here is how it ends: its
// exit code, its error output and the lack of a report.
TEST(BadInput, ScriptNamingAMissingControlStopsTheProgramWithAMessage) {
    TempDir dir;
    // The stream is a temporary, so it is closed and the script is fully on disk before the
    // program starts. The same holds for the other files written this way.
    std::ofstream(dir / "input.json") << R"([{"at": 0.5, "press": "ui:NoSuchPedal"}])";
    // The two output streams go to separate files, so the message can be looked for in one and the
    // report in the other.
    const std::string command = std::string(BONERALLY_BINARY_DIR) + "/bonerally --headless --scene TestTrack --seconds 3" +
                                " --report --input " + (dir / "input.json").string() + " --data-dir " +
                                (dir / "data").string() + " > " + (dir / "out").string() + " 2> " +
                                (dir / "err").string();
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code; WEXITSTATUS means something only once
    // WIFEXITED holds. A shell that can't find the program also exits non-zero (127), so the
    // control's name in the error output is what ties the failure to the script.
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(ReadFile(dir / "err").find("NoSuchPedal"), std::string::npos) << ReadFile(dir / "err");
    EXPECT_EQ(ReadFile(dir / "out").find("\"player\""), std::string::npos) << "no report of a run that failed";
}

// A content folder of its own: the test track, the sound service, and a first truck with pieces
// taken out of its template.
class BrokenTemplate : public ::testing::TestWithParam<std::vector<std::string>> {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path content = BONERALLY_CONTENT_DIR, root = dir / "content";
        // copy_file does not create folders, so these must exist before the copies below.
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates" / "MonsterTrucks");
        std::ofstream(root / "settings.json") << R"({"scenes": ["TestTrack"], "firstScene": "TestTrack"})";
        fs::copy_file(content / "scenes" / "TestTrack.json", root / "scenes" / "TestTrack.json");
        test_support::CopyContent(content / "sounds", root / "sounds");
        test_support::CopyContent(content / "templates" / "Services", root / "templates" / "Services");
        fs::copy_file(content / "templates" / "MonsterTrucks" / "MonsterTruckBase.json",
                      root / "templates" / "MonsterTrucks" / "MonsterTruckBase.json");
        // The first truck over the base, with its pieces emptied (or its pictures cut short).
        json controller = json::object();
        // Each named piece becomes an override on the base: null for most, but a list of two
        // pictures for carSprites. The first case gives {"centerOfMass": null, "carSprites": [two
        // names]}.
        for (const std::string& piece : GetParam()) {
            if (piece == "carSprites") controller[piece] = {"trucks/MonsterTruck1_jump", "trucks/MonsterTruck1_normal"};
            else controller[piece] = nullptr;
        }
        json truck = {{"base", "MonsterTrucks/MonsterTruckBase"},
                      {"name", "MonsterTruck1"},
                      {"overrides", {{"Body", {{"CarControllerNew", controller}}}}}};
        std::ofstream(root / "templates" / "MonsterTrucks" / "MonsterTruck1.json") << truck.dump(1);
        // Must be set before the test body starts its PlayRun, which runs the game inside this
        // process.
        setenv("BONERALLY_CONTENT", root.c_str(), 1);
        // The log is shared by the whole process; lines left by an earlier case would spoil the
        // count of one.
        Log::Clear();
    }
    // Keeps later tests in this process from being pointed at this broken content.
    void TearDown() override { unsetenv("BONERALLY_CONTENT"); }
    TempDir dir;
};

TEST_P(BrokenTemplate, IsNamedOnceInTheLogAndTheTruckStillDrives) {
    json script = Hold("GasPedal", 12);
    script.push_back({{"at", 3}, {"tap", "ui:JumpButton"}});
    script.push_back({{"at", 13}, {"press", "ui:BrakePedal"}});
    PlayRun run(script);
    // The start is read after this first stretch, so movement before it doesn't count towards the
    // 20 units.
    ASSERT_TRUE(run.Play(0.5));
    const float start = run.Position().x;
    // Long enough to pass the last scripted event, the brake at 13.
    ASSERT_TRUE(run.Play(14)) << run.game().error();
    EXPECT_GT(run.Position().x, start + 20);

    std::vector<std::string> named;
    for (const auto& line : Log::Lines())
        if (line.find("MonsterTruck1") != std::string::npos && line.find("missing") != std::string::npos)
            named.push_back(line);
    // An assert, not an expect: the loop below reads named[0], which must exist. With two pieces
    // gone, both names have to be in that one line.
    ASSERT_EQ(named.size(), 1u) << ::testing::PrintToString(Log::Lines());
    for (const std::string& piece : GetParam()) EXPECT_NE(named[0].find(piece), std::string::npos) << named[0];
}

// Each inner vector is one case whose pieces are missing together, with a fresh folder and run.
INSTANTIATE_TEST_SUITE_P(Pieces, BrokenTemplate,
                         ::testing::Values(std::vector<std::string>{"centerOfMass", "carSprites"},
                                           std::vector<std::string>{"frontMotorWheelRigidBody"},
                                           std::vector<std::string>{"motorWheelBack", "motorWheelFront"}));

// A level file with a mistake that would leave a level that cannot end, or a thing that cannot be:
// the program refuses it with one line naming the file and the field, and exits non-zero.
class BadLevelFile : public ::testing::TestWithParam<std::pair<json, std::string>> {};

// The parameter's first half is a patch on the real level, its second the path of the field that
// the message must name.
TEST_P(BadLevelFile, IsRefusedWithOneLineNamingTheFileAndTheField) {
    namespace fs = std::filesystem;
    TempDir dir;
    const fs::path content = BONERALLY_CONTENT_DIR, root = dir / "content";
    fs::create_directories(root / "levels");
    std::ofstream(root / "settings.json") << R"({"scenes": ["Usa1"], "firstScene": "Usa1"})";
    for (const char* shared : {"templates", "sounds", "animations"}) test_support::CopyContent(content / shared, root / shared);
    json level = ContentLoader::ReadJsonFile(content / "levels" / "Usa1.json");
    // Works on top-level keys only: null removes the key, and other values replace it whole.
    // {"finish": null} drops the finish, while a "bones" patch puts its one entry in place of the
    // level's entire list.
    for (auto& [key, value] : GetParam().first.items()) {
        if (value.is_null()) level.erase(key);
        else level[key] = value;
    }
    std::ofstream(root / "levels" / "Usa1.json") << level.dump(1);
    // The variable is set in front of the command, so only the child process sees it and nothing
    // needs undoing here.
    const std::string command = "BONERALLY_CONTENT=" + root.string() + " " + std::string(BONERALLY_BINARY_DIR) +
                                "/bonerally --headless --scene Usa1 --seconds 1 --report --data-dir " + (dir / "data").string() +
                                " > " + (dir / "out").string() + " 2> " + (dir / "err").string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_NE(WEXITSTATUS(status), 0);
    const std::string err = ReadFile(dir / "err");
    // Counts line ends, so the message must end in one and nothing else may be printed beside it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The quotes are part of the match: a message naming just 'bones' fails where 'bones[0].kind'
    // is expected.
    EXPECT_NE(err.find("levels/Usa1.json: field '" + GetParam().second + "'"), std::string::npos) << err;
    EXPECT_EQ(ReadFile(dir / "out"), "") << "no report of a level that never ran";
}

// The extra braces make a list of one object, hence the index 0 in the paths. The rest of an entry
// has to be accepted for its case to pass: with kind 1 and above 0.1, the line must name above,
// not kind.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadLevelFile,
    ::testing::Values(std::pair<json, std::string>{{{"bones", {{{"kind", 3}, {"x", 20}, {"above", 1}}}}}, "bones[0].kind"},
                      std::pair<json, std::string>{{{"props", {{{"type", "Spaceship"}, {"x", 20}}}}}, "props[0].type"},
                      std::pair<json, std::string>{{{"finish", nullptr}}, "finish"},
                      std::pair<json, std::string>{{{"finish", -3}}, "finish"},
                      std::pair<json, std::string>{{{"bones", {{{"kind", 1}, {"x", 20}, {"above", 0.1}}}}}, "bones[0].above"},
                      std::pair<json, std::string>{{{"props", {{{"type", "Crate"}, {"x", 20}, {"y", -2}}}}}, "props[0].y"}));

}  // namespace
}  // namespace play_test
