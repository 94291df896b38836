#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/SceneManager.h"

// The build's scene list, in order, read from content/settings.json. Each scene is built from its
// scene file under content/scenes/.
struct SceneCatalog {
    std::vector<engine::SceneEntry> scenes;
    std::string firstScene;
};

SceneCatalog ReadSceneCatalog(const std::filesystem::path& contentRoot);

// The links the build names in content/settings.json ("links": name to link text), none when the
// file has no such object.
std::map<std::string, std::string> ReadBuildLinks(const std::filesystem::path& contentRoot);

// A level of the build: a scene built from its level file under content/levels/, named after the
// file's theme and the level's digit (Desert4).
struct LevelScene {
    std::string name, theme;
    int number = 0;
    std::filesystem::path file;
};

// The build's levels in the order of its scene list; throws engine::ContentError for a level file
// that cannot be read.
std::vector<LevelScene> ReadLevelScenes(const std::filesystem::path& contentRoot);
