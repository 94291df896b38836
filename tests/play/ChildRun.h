#pragma once
// One headless run of a level driven by the plain child (ChildPlayer: the gas held, a jump tapped
// whenever the truck has stood still a moment), on game time, until the completed panel is up, the
// truck is stuck or the level's time is up.
#include <filesystem>
#include <string>

#include "PlayRun.h"

namespace play_test {

struct ChildRunOutcome {
    bool finished = false;    // the completed panel came up
    std::string why;          // what went wrong, with where the truck was; empty when finished
    float x = 0, y = 0;       // where the truck was at the end
    float goal = 0;           // where the finish line stands
    double seconds = 0;       // game time of the run
    int jumps = 0;            // before the finish
    int coins = 0;            // the run's coins
};

// `dataDir` keeps the run's preferences and progress.
ChildRunOutcome DriveAsChild(const std::string& scene, Vehicle vehicle, const std::filesystem::path& dataDir);

}  // namespace play_test
