#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
class World;
}  // namespace engine

// What the run report shows of the weather and the surfaces.

// Each weather pass on the running world's main camera by its type: whether it is on and the value the zones
// drive, {"D2RainsPE": {"enabled": true, "Density": 1.8}, "D2SnowsPE": {..., "ParticleMultiplier": 6}}.
nlohmann::json WeatherEffectsReport();

// The wheels of the truck whose chassis is `player`: [{"name", "gravityScale", "drag"}, ...].
nlohmann::json WheelsReport(const engine::GameObject& player);

// Every particle emitter of the world: [{"name": its object's name, "playing"}, ...].
nlohmann::json ParticlesReport(engine::World& world);
