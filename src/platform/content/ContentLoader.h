#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Prefab.h"

namespace engine {

class World;
class Transform;

// Builds scenes and templates from their JSON files under content/.
//
// An object: {"name", "tag", "active", "position", "rotation", "scale", "keepOnLoad",
// "components": [{"type": "Rigidbody2D", "enabled": true, <settings>...}], "children": [...]}.
// References are paths within the file.
//
// Content composes:
// - A template (under content/templates/) may build on another with "base" and change what it needs
//   through "overrides"; an instance of a template in a scene or another template,
//   {"template": "MonsterTrucks/MonsterTruck1", "name", "position", ..., "overrides": {...}}, takes
//   the same overrides. "overrides" maps object paths within the template ("." for its root,
//   "Body/GroundSensor" for a child's child) to what changes there:
//     "tag", "active", "position", "rotation", "scale"   the object's own settings
//     "move": [dx, dy]                                    shifts it from where the template put it
//     "CarControllerNew": {fields}, "WheelJoint2D[1]": {...}   field values of a component (the
//                                                         first of its type, or the n-th from 0)
//     "addComponents": [...], "addChildren": [...]        extra components and children
//     "removeChildren": ["CoinSensor"]                    children taken out
// - A template may hold several top-level objects, {"objects": [...]}; a scene builds on one with
//   {"base": "Levels/Level", "overrides": {...}, "objects": [its own]}, the paths of its overrides
//   starting at the base's top-level objects.
// An override that names an object, component or field that is not there is an error. A file with
// any error builds nothing and throws a ContentError naming the file, the object and the field.
class ContentLoader {
public:
    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& contentRoot();

    // A scene file: {"objects": [...]}. Call inside a World::Batch (scene loads open one).
    static void BuildScene(World& world, const std::filesystem::path& file);
    static void BuildScene(World& world, const nlohmann::json& scene, const std::string& fileLabel);

    // A template of one object under content/templates/, cached through Resources as a Prefab.
    static std::shared_ptr<Prefab> LoadTemplate(const std::string& path);
    // A template of one object from its description; its paths as if it were templates/<path>.json.
    static std::shared_ptr<Prefab> TemplateFromJson(const nlohmann::json& object, std::string path);

    // Makes Resources::Load<Prefab>(path) read templates.
    static void InstallResourceLoaders();

    // The file of a content path (as Resources::IsContentPath takes it) in `folder` of the content
    // root, "templates/Menus/Button.json" for ("templates", "Menus/Button", ".json"); empty when the
    // path would lead out of the content folder, by its words or through a symbolic link on its way
    // (a link that stays inside the folder is fine).
    static std::filesystem::path ContentFile(std::string_view folder, const std::string& path, std::string_view extension);
    // Whether `file`, with every link on its way followed, lies inside `root` (its links followed too).
    static bool InsideFolder(const std::filesystem::path& root, const std::filesystem::path& file);

    // A content file's JSON (at most limits::kLargestFile bytes, nesting at most kJsonNesting deep);
    // throws ContentError naming the file.
    static nlohmann::json ReadJsonFile(const std::filesystem::path& file);
    static nlohmann::json ParseJson(std::string_view text, const std::string& label);
};

}  // namespace engine
