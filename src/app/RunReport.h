#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

// The one-line summary a headless run prints at exit: scene, frames, game time, the truck and its
// wheels, the weather passes, the particle emitters, every preference and the usage events reported.
nlohmann::json BuildRunReport(engine::World& world);
