// Every level of every world, driven by every monster truck and every kid car as a small child
// drives (the gas held, a jump tapped whenever the truck has stood still a moment), comes to its
// end on game time. A track that folds back, a slope no truck climbs, a gap no truck crosses or a
// level with no way on fails here, naming the level, the vehicle and where the truck got stuck.
// The runs are shared among worker processes; BONERALLY_LEVELS (a comma-separated list of
// scenes) narrows them down while a level is being made, and then every run's outcome is printed.
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "ChildRun.h"
#include "WorkerProcesses.h"
#include "app/SceneCatalog.h"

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

struct Job {
    std::string level;
    Vehicle vehicle;
};

TEST(EveryLevel, EveryVehicleFinishesItDrivenAsAChildDrives) {
    std::vector<Job> jobs;
    for (const std::string& level : LevelScenes())
        for (const Vehicle& vehicle : AllVehicles()) jobs.push_back({level, vehicle});
    ASSERT_FALSE(jobs.empty());
    // The longest levels first, so no worker is left with a long one at the end.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.level.back() > b.level.back(); });

    TempDir data("levels");
    auto results = RunInWorkerProcesses(jobs.size(), WorkerCount(), [&](size_t i) {
        const Job& job = jobs[i];
        const auto dir = data / (job.level + "-" + job.vehicle.Name());
        ChildRunOutcome o = DriveAsChild(job.level, job.vehicle, dir);
        std::filesystem::remove_all(dir);
        return json{{"finished", o.finished}, {"why", o.why}, {"seconds", o.seconds}, {"jumps", o.jumps}}.dump();
    });

    double longest = 0;
    std::string longestRun;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const std::string run = jobs[i].level + " with " + jobs[i].vehicle.Name();
        if (!results[i]) {
            ADD_FAILURE() << run << ": no result, its worker process died";
            continue;
        }
        json r = json::parse(*results[i], nullptr, false);
        if (r.is_discarded()) {
            ADD_FAILURE() << run << ": " << *results[i];
            continue;
        }
        if (std::getenv("BONERALLY_LEVELS"))
            std::cout << run << ": " << (r["finished"].get<bool>() ? "finished" : r["why"].get<std::string>()) << ", "
                      << std::round(r["seconds"].get<double>()) << " s, " << r["jumps"] << " jumps\n";
        EXPECT_TRUE(r["finished"].get<bool>()) << run << ": " << r["why"].get<std::string>() << " after "
                                               << r["seconds"].get<double>() << " s and " << r["jumps"] << " jumps";
        if (r["seconds"].get<double>() > longest) {
            longest = r["seconds"];
            longestRun = run;
        }
    }
    std::cout << jobs.size() << " runs; the longest: " << longestRun << ", " << longest << " s of game time\n";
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
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        const BadTrack& track = GetParam();
        std::ofstream(root / "settings.json") << json{{"scenes", {track.name}}}.dump();
        std::ofstream(root / "levels" / (std::string(track.name) + ".json"))
            << R"({"theme": "Usa", "start": [0, 2.2], "terrain": )" << track.terrain << "}";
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

// The ground is flat to x = 20 and each trouble begins there; the goal lies 40 m before the end.
INSTANTIATE_TEST_SUITE_P(Tracks, BadTracks,
                         ::testing::Values(BadTrack{"Wall", R"([{"flat": 40}, {"slope": 1, "rise": 6}, {"flat": 120}])", 15, 20},
                                           BadTrack{"TooSteep", R"([{"flat": 40}, {"slope": 10, "rise": 12}, {"flat": 120}])", 15, 30},
                                           BadTrack{"FoldsBack", R"([{"flat": 40}, {"slope": -8, "rise": 3}, {"flat": 120}])", 5, 20},
                                           BadTrack{"Pit", R"([{"flat": 40}, {"drop": 8}, {"flat": 6}, {"slope": 0.5, "rise": 8}, {"flat": 120}])", 18, 27}),
                         [](const ::testing::TestParamInfo<BadTrack>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play_test
