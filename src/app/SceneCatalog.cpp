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
    return !name.empty() && name.size() <= 64 &&
           std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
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
        if (!std::filesystem::exists(file) && std::filesystem::exists(layout))
            catalog.scenes.push_back({scene, [layout](World& world) { LevelLoader::BuildLevel(world, layout); }});
        else
            catalog.scenes.push_back({scene, [file](World& world) { ContentLoader::BuildScene(world, file); }});
    }
    catalog.firstScene = catalog.scenes.front().name;
    if (settings.contains("firstScene")) {
        if (!settings["firstScene"].is_string())
            throw ContentError(std::string("settings.json: field 'firstScene': expected the name of a scene, not ") +
                               settings["firstScene"].type_name());
        catalog.firstScene = settings["firstScene"].get<std::string>();
    }
    return catalog;
}
