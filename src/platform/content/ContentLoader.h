#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Prefab.h"

namespace engine {

class World;
class Transform;

// Builds scenes and templates from their JSON files under content/.
//
// A file holds objects: {"name", "tag", "active", "position", "rotation", "scale", "keepOnLoad",
// "components": [{"type": "Rigidbody2D", "enabled": true, <settings>...}], "children": [...]}, or
// an instance of a template: {"template": "MonsterTrucks/MonsterTruck1", "name", "position", ...}.
// References are paths within the file. A file with any error builds nothing and throws a
// ContentError naming the file, the object and the field.
class ContentLoader {
public:
    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& contentRoot();

    // A scene file: {"objects": [...]}. Call inside a World::Batch (scene loads open one).
    static void BuildScene(World& world, const std::filesystem::path& file);
    static void BuildScene(World& world, const nlohmann::json& scene, const std::string& fileLabel);

    // A template under content/templates/, cached through Resources as a Prefab.
    static std::shared_ptr<Prefab> LoadTemplate(const std::string& path);
    static std::shared_ptr<Prefab> TemplateFromJson(const nlohmann::json& object, std::string label);

    // Makes Resources::Load<Prefab>(path) read templates.
    static void InstallResourceLoaders();

    static nlohmann::json ReadJsonFile(const std::filesystem::path& file);
};

}  // namespace engine
