#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class World;
}

// Builds a level scene from its level file under content/levels/ (the format is in
// content/levels/README.md). The scene builds on the theme's level template
// (templates/Levels/<theme>.json, itself over the shared Levels/Level) and this loader turns only
// the level's own fields into objects: the terrain into the ground's line, the start into the
// places of what stands by it, the sky into the camera's colour, and the placements along the
// track into template instances.
class LevelLoader {
public:
    // The scene description (as a scene file would hold it); throws engine::ContentError.
    static nlohmann::json SceneFromLayout(const nlohmann::json& level, const std::string& label);
    static void BuildLevel(engine::World& world, const std::filesystem::path& levelFile);
};
