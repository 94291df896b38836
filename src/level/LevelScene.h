#pragma once
#include <optional>
#include <string>

// A level scene is named after its theme and its level number, one digit from 1 to 9 (Usa1 ...
// Russia9); the panels and the finish line read that digit back.
namespace level_scene {

// The last character of the name ("4" for "Desert4"); empty for an empty name.
std::string LevelDigit(const std::string& sceneName);

// The level's index in its theme, the level number minus 1 (0 for level 1, 8 for level 9);
// nothing when the name does not end in a digit from 1 to 9.
std::optional<int> LevelIndex(const std::string& sceneName);

// The scene after this level: the same theme's next level ("Usa3" to "Usa4"); after level 9,
// and for a name that does not end in a level digit, the level grid "LevelSelect".
std::string NextLevel(const std::string& sceneName);

}  // namespace level_scene
