/*
 * Turns settings.json in the content folder into the run's scenes, links and levels.
 * ReadSceneCatalog checks each listed name and pairs it with a closure that builds the scene only
 * when it is called, from a scene file or from a level layout. ReadLevelScenes goes through that
 * catalog again and keeps the names that match a level file's theme and digit. Settings of the
 * wrong shape throw ContentError, but a listed scene with neither file still gets an entry.
 */
#include "app/SceneCatalog.h"

#include <algorithm>
#include <cctype>

#include "level/LevelLoader.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/World.h"

using namespace engine;

namespace {
// A scene's name is also the name of its file: nothing that could lead out of the content folder.
bool IsSceneName(const std::string& name) {
    // Dots and slashes fail the test, so "../x" is refused; 64 characters pass and 65 do not. The
    // cast is needed because std::isalnum is undefined for a negative char, which a byte of an
    // accented letter can be.
    return !name.empty() && name.size() <= 64 &&
           std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}
// A scene's file that a symbolic link leads out of the content folder is refused as a name with
// "../" would be (checked when the scene is built, not for every scene at the start).
void InsideTheFolder(const std::filesystem::path& contentRoot, const std::filesystem::path& file) {
    // A file that does not exist passes here and is left to the loader called next.
    if (std::filesystem::exists(file) && !ContentLoader::InsideFolder(contentRoot, file))
        throw ContentError(file.lexically_relative(contentRoot).string() + ": would lead out of the content folder (through a symbolic link on its way)");
}
}  // namespace

SceneCatalog ReadSceneCatalog(const std::filesystem::path& contentRoot) {
    auto settings = ContentLoader::ReadJsonFile(contentRoot / "settings.json");
    if (!settings.contains("scenes") || !settings["scenes"].is_array() || settings["scenes"].empty())
        throw ContentError("settings.json: field 'scenes': expected the build's list of scene names");
    SceneCatalog catalog;
    for (const auto& name : settings["scenes"]) {
        if (!name.is_string() || !IsSceneName(name.get<std::string>()))
            throw ContentError("settings.json: field 'scenes': expected scene names (letters, digits and _), not " + name.dump());
        std::string scene = name.get<std::string>();
        // A scene file of its own, or a level built from its layout.
        auto file = contentRoot / "scenes" / (scene + ".json");
        auto layout = contentRoot / "levels" / (scene + ".json");
        // The scene file wins when both exist. The choice is made now, while the closures run
        // later, so they capture their paths by value: the locals and the caller's contentRoot may
        // be gone by then.
        if (!std::filesystem::exists(file) && std::filesystem::exists(layout))
            catalog.scenes.push_back({scene, [contentRoot, layout](World& world) {
                                          InsideTheFolder(contentRoot, layout);
                                          LevelLoader::BuildLevel(world, layout);
                                      }});
        else
            catalog.scenes.push_back({scene, [contentRoot, file](World& world) {
                                          InsideTheFolder(contentRoot, file);
                                          ContentLoader::BuildScene(world, file);
                                      }});
    }
    // An empty list has already thrown, so front() has an element. The first listed scene is the
    // default when 'firstScene' is absent.
    catalog.firstScene = catalog.scenes.front().name;
    if (settings.contains("firstScene")) {
        if (!settings["firstScene"].is_string())
            throw ContentError(std::string("settings.json: field 'firstScene': expected the name of a scene, not ") +
                               settings["firstScene"].type_name());
        catalog.firstScene = settings["firstScene"].get<std::string>();
    }
    return catalog;
}

std::map<std::string, std::string> ReadBuildLinks(const std::filesystem::path& contentRoot) {
    std::map<std::string, std::string> links;
    const auto file = contentRoot / "settings.json";
    // Unlike the scene list, links are optional: a missing settings.json gives an empty map
    // instead of an error.
    if (!std::filesystem::exists(file)) return links;
    auto settings = ContentLoader::ReadJsonFile(file);
    if (!settings.contains("links")) return links;
    if (!settings["links"].is_object()) throw ContentError("settings.json: field 'links': expected an object of link names and links");
    for (const auto& [name, link] : settings["links"].items()) {
        // This key is skipped before the type check, so its value may be of any type, and no link
        // can bear that name.
        if (name == "comment") continue;
        if (!link.is_string()) throw ContentError("settings.json: field 'links." + name + "': expected a link as text");
        links[name] = link.get<std::string>();
    }
    return links;
}

std::vector<LevelScene> ReadLevelScenes(const std::filesystem::path& contentRoot) {
    std::vector<LevelScene> levels;
    // Binding the loop to a member of the returned catalog keeps the whole temporary alive until
    // the loop ends.
    for (const SceneEntry& scene : ReadSceneCatalog(contentRoot).scenes) {
        const auto file = contentRoot / "levels" / (scene.name + ".json");
        // Two characters are the least that leave a theme in front of the digit. These tests come
        // first so that only candidates have their level file read and parsed.
        if (scene.name.size() < 2 || !std::isdigit(static_cast<unsigned char>(scene.name.back())) || !std::filesystem::exists(file))
            continue;
        const auto level = ContentLoader::ReadJsonFile(file);
        // A file without a text theme gets an empty one, which can never match below because the
        // name has at least two characters; it is skipped, not reported.
        const bool named = level.is_object() && level.contains("theme") && level["theme"].is_string();
        const std::string theme = named ? level["theme"].get<std::string>() : "";
        // Desert4 with the theme Desert matches. Desert12 with that theme is compared with Desert2
        // and skipped, so a level's number is a single digit, 0 to 9.
        if (scene.name != theme + scene.name.back()) continue;  // a test track, not a level of a world
        levels.push_back({scene.name, theme, scene.name.back() - '0', file});
    }
    return levels;
}
