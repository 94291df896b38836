#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

// The level's part of the run report: {"state": "playing" | "paused" | "celebrating" |
// "completed", "coinsCollected": N, "baloonsPopped": N, "finishedAt": seconds of game time or
// null}; null outside a level scene (a scene without a finish line).
nlohmann::json LevelReport(engine::World& world);
