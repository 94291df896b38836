#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

// The one-line summary a headless run prints at exit: the scene, every scene that ran, frames, game
// time, the truck and its wheels, the level's state, every active text label by object name, every
// control shown (where it is, how clearly it shows and whether it acts), the weather passes, the
// particle emitters, every preference, the usage events reported and the links opened.
nlohmann::json BuildRunReport(engine::World& world);
