// Every level of every world, driven by every monster truck and every kid car as a small child
// drives (the gas held, a jump tapped whenever the truck has stood still a moment), comes to its
// completed panel on game time, and the first truck's progress shows every level passed. A track
// that folds back, a slope no truck climbs, a gap no truck crosses or a level with no way on fails
// here, naming the level, the vehicle and where the truck got stuck.
// The runs are shared among worker processes; BONERALLY_LEVELS (a comma-separated list of
// scenes) narrows them down while a level is being made, and then every run's outcome is printed.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "ChildRun.h"
#include "WorkerProcesses.h"
#include "support/ContentCopy.h"
#include "app/SceneCatalog.h"
#include "progress/ProgressCommand.h"

namespace play_test {
namespace {

// The build's levels, or those of BONERALLY_LEVELS.
std::vector<std::string> LevelScenes() {
    std::vector<std::string> levels;
    for (const LevelScene& level : ReadLevelScenes(BONERALLY_CONTENT_DIR)) levels.push_back(level.name);
    if (const char* only = std::getenv("BONERALLY_LEVELS")) {
        std::vector<std::string> asked;
        std::stringstream list(only);
        for (std::string name; std::getline(list, name, ',');)
            if (std::find(levels.begin(), levels.end(), name) != levels.end()) asked.push_back(name);
        levels = asked;
    }
    return levels;
}

// A worker's job: one vehicle over one level, or over several one after another in one data
// folder (the first truck takes every level so, and its progress file must show them all passed).
struct Job {
    std::vector<std::string> levels;
    Vehicle vehicle;
};

json Outcome(const ChildRunOutcome& o) {
    return {{"finished", o.finished}, {"why", o.why}, {"seconds", o.seconds}, {"jumps", o.jumps}, {"coins", o.coins}};
}

// "Usa: 1,1,1,1,1,1,1,1,1" for each world with a level run, a level's flag set if it was run.
std::set<std::string> AllPassed(const std::vector<std::string>& levels) {
    std::map<std::string, std::string> flags;
    for (const std::string& level : levels) {
        std::string& f = flags.try_emplace(level.substr(0, level.size() - 1), "0,0,0,0,0,0,0,0,0").first->second;
        f[static_cast<size_t>(level.back() - '1') * 2] = '1';
    }
    std::set<std::string> lines;
    for (const auto& [theme, f] : flags) lines.insert(theme + ": " + f);
    return lines;
}

TEST(EveryLevel, TheBuildHasNineLevelsInEachOfTheSixWorlds) {
    std::vector<std::string> expected;
    for (const char* theme : {"Usa", "Rainforest", "Desert", "Himalayans", "GreatWall", "Russia"})
        for (int n = 1; n <= 9; ++n) expected.push_back(theme + std::to_string(n));
    std::vector<std::string> built;
    for (const LevelScene& level : ReadLevelScenes(BONERALLY_CONTENT_DIR)) built.push_back(level.name);
    EXPECT_EQ(built, expected);
}

TEST(EveryLevel, EveryVehicleFinishesItDrivenAsAChildDrives) {
    const std::vector<std::string> levels = LevelScenes();
    ASSERT_FALSE(levels.empty());
    std::vector<Job> jobs = {{levels, {true, 1}}};
    // The longest levels first, so no worker is left with a long one at the end.
    for (char n = '9'; n >= '1'; --n)
        for (const std::string& level : levels)
            for (const Vehicle& vehicle : AllVehicles())
                if (level.back() == n && !(vehicle.monsterTruck && vehicle.number == 1)) jobs.push_back({{level}, vehicle});

    TempDir data("levels");
    auto results = RunInWorkerProcesses(jobs.size(), WorkerCount(), [&](size_t i) {
        const Job& job = jobs[i];
        const auto dir = data / ("job" + std::to_string(i));
        json runs = json::array();
        for (const std::string& level : job.levels) runs.push_back(Outcome(DriveAsChild(level, job.vehicle, dir)));
        if (job.levels.size() == 1) std::filesystem::remove_all(dir);
        return runs.dump();
    });

    double longest = 0;
    std::string longestRun;
    size_t count = 0;
    for (size_t i = 0; i < jobs.size(); ++i) {
        json runs = results[i] ? json::parse(*results[i], nullptr, false) : json();
        for (size_t k = 0; k < jobs[i].levels.size(); ++k, ++count) {
            const std::string run = jobs[i].levels[k] + " with " + jobs[i].vehicle.Name();
            if (!results[i]) {
                ADD_FAILURE() << run << ": no result, its worker process died";
                continue;
            }
            if (!runs.is_array() || k >= runs.size()) {
                ADD_FAILURE() << run << ": " << *results[i];
                continue;
            }
            const json& r = runs[k];
            if (std::getenv("BONERALLY_LEVELS"))
                std::cout << run << ": " << (r["finished"].get<bool>() ? "finished" : r["why"].get<std::string>()) << ", "
                          << std::round(r["seconds"].get<double>()) << " s, " << r["jumps"] << " jumps, " << r["coins"]
                          << " coins\n";
            EXPECT_TRUE(r["finished"].get<bool>()) << run << ": " << r["why"].get<std::string>() << " after "
                                                   << r["seconds"].get<double>() << " s and " << r["jumps"] << " jumps";
            if (r["seconds"].get<double>() > longest) {
                longest = r["seconds"];
                longestRun = run;
            }
        }
    }
    std::cout << count << " runs; the longest: " << longestRun << ", " << longest << " s of game time\n";

    // The first truck's progress, as `bonerally progress dump` shows it.
    std::ostringstream dump, error;
    EXPECT_EQ(RunProgressCommand({"dump", (data / "job0" / "UserData.dat").string()}, dump, error), 0) << error.str();
    std::set<std::string> lines;
    std::stringstream text(dump.str());
    for (std::string line; std::getline(text, line);) lines.insert(line);
    EXPECT_EQ(lines, AllPassed(levels)) << dump.str();
}

// Tracks no child can finish, each in a content folder of its own beside the game's: the plain
// child's run stops, saying where the truck was held up.
struct BadTrack {
    const char* name;
    const char* terrain;
    float stuckFrom, stuckTo;  // where the truck's chassis ends up
};
void PrintTo(const BadTrack& t, std::ostream* os) { *os << t.name; }

class BadTracks : public ::testing::TestWithParam<BadTrack> {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path content = BONERALLY_CONTENT_DIR, root = dir / "content";
        fs::create_directories(root / "levels");
        for (const auto& entry : fs::directory_iterator(content))
            if (entry.path().filename() != "levels" && entry.path().filename() != "settings.json")
                test_support::CopyContent(entry.path(), root / entry.path().filename());
        const BadTrack& track = GetParam();
        std::ofstream(root / "settings.json") << json{{"scenes", {track.name}}}.dump();
        std::ofstream(root / "levels" / (std::string(track.name) + ".json"))
            << R"({"theme": "Usa", "start": [0, 2.2], "finish": 90, "terrain": )" << track.terrain << "}";
        setenv("BONERALLY_CONTENT", root.c_str(), 1);
    }
    void TearDown() override { unsetenv("BONERALLY_CONTENT"); }
    TempDir dir{"badtrack"};
};

TEST_P(BadTracks, HoldUpTheChildAndSayWhere) {
    for (const Vehicle vehicle : {Vehicle{true, 1}, Vehicle{false, 4}}) {
        SCOPED_TRACE(vehicle.Name());
        ChildRunOutcome o = DriveAsChild(GetParam().name, vehicle, dir / "data");
        EXPECT_FALSE(o.finished);
        EXPECT_GE(o.x, GetParam().stuckFrom);
        EXPECT_LE(o.x, GetParam().stuckTo);
        EXPECT_NE(o.why.find("stuck at x = "), std::string::npos) << o.why;
        EXPECT_GT(o.jumps, 0) << "the child tried jumping out";
    }
}

// The ground is flat to x = 20 and each trouble begins there; the finish stands at x = 90. (A track
// that folds back, a piece of negative length, is refused before it is built: HostileContentTest.)
INSTANTIATE_TEST_SUITE_P(Tracks, BadTracks,
                         ::testing::Values(BadTrack{"Wall", R"([{"flat": 40}, {"slope": 1, "rise": 6}, {"flat": 120}])", 15, 20},
                                           BadTrack{"TooSteep", R"([{"flat": 40}, {"slope": 10, "rise": 12}, {"flat": 120}])", 15, 30},
                                           BadTrack{"Pit", R"([{"flat": 40}, {"drop": 8}, {"flat": 6}, {"slope": 0.5, "rise": 8}, {"flat": 120}])", 18, 27}),
                         [](const ::testing::TestParamInfo<BadTrack>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play_test
