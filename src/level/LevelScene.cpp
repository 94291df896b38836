/*
 * Reads the level digit off the end of a scene name and derives the next scene's name from it.
 */
#include "level/LevelScene.h"

namespace level_scene {

std::string LevelDigit(const std::string& sceneName) { return sceneName.empty() ? std::string{} : sceneName.substr(sceneName.size() - 1); }

std::optional<int> LevelIndex(const std::string& sceneName) {
    if (sceneName.empty()) return std::nullopt;
    char last = sceneName.back();
    if (last < '1' || last > '9') return std::nullopt;
    return last - '1';
}

std::string NextLevel(const std::string& sceneName) {
    std::optional<int> index = LevelIndex(sceneName);
    if (!index || *index == 8) return "LevelSelect";
    // The index is one below the level number, hence + 2: "Usa3" has index 2 and becomes "Usa4".
    return sceneName.substr(0, sceneName.size() - 1) + std::to_string(*index + 2);
}

}  // namespace level_scene
