#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class World;
}

// Builds a level scene from its compact layout under content/levels/:
//   {"theme": "Usa", "start": [0, 2.5], "terrain": [pieces...], "sky": "#9fd8f5"}
// Every level gets the same frame around its track: the sound service, the ground with its
// drawing, the level start, the chasing camera, the backdrop and drifting layers of its theme, and
// the pedals. One loader serves every level.
class LevelLoader {
public:
    // The scene description (as a scene file would hold it); throws engine::ContentError.
    static nlohmann::json SceneFromLayout(const nlohmann::json& layout, const std::string& label);
    static void BuildLevel(engine::World& world, const std::filesystem::path& layoutFile);
};
