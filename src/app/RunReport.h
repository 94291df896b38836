#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

// The one-line summary a headless run prints at exit: the scene and every scene that ran, frames,
// game time, the truck, the level's state, every active text label by object name, every
// preference and the usage events reported.
nlohmann::json BuildRunReport(engine::World& world);
