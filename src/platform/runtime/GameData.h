#pragma once
#include <filesystem>

namespace engine {

// Where a program's content (scenes, templates, shaders, sound recipes) and assets (pictures,
// clips, the font) are.
struct GameData {
    std::filesystem::path content;
    std::filesystem::path assets;
    bool installed = false;  // found beside the program rather than in its build tree
};

// The folder the running program is in (empty when it cannot be told).
std::filesystem::path ProgramFolder();

// An installed or unpacked copy keeps its data at `fromProgram` (relative to the program's folder,
// for example "../share/games/bonerally", holding content/ and assets/), so it runs from any
// folder, wherever it was put; a program in its build tree uses the tree's `builtContent` and
// `builtAssets`. Neither there: the installed place, so that what is missing is named there.
GameData FindGameData(const std::filesystem::path& fromProgram, const std::filesystem::path& builtContent,
                      const std::filesystem::path& builtAssets);

}  // namespace engine
