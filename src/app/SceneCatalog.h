#pragma once
#include <filesystem>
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
