/*
 * Picks a program's data folders by testing which content directory exists, the installed place
 * before the build tree; the assets folder is not tested.
 */
#include "platform/runtime/GameData.h"

#include <SDL.h>

namespace engine {

std::filesystem::path ProgramFolder() {
    char* base = SDL_GetBasePath();  // the program's own file, links followed (/proc/self/exe on Linux)
    if (!base) return {};
    std::filesystem::path folder = base;
    SDL_free(base);
    return folder;
}

GameData FindGameData(const std::filesystem::path& fromProgram, const std::filesystem::path& builtContent,
                      const std::filesystem::path& builtAssets) {
    std::error_code ec;
    const std::filesystem::path program = ProgramFolder();
    GameData installed;
    if (!program.empty()) {
        // Resolves ".." in the text alone: /opt/bin with ../share/x gives /opt/share/x.
        const std::filesystem::path data = (program / fromProgram).lexically_normal();
        installed = {data / "content", data / "assets", true};
        if (std::filesystem::is_directory(installed.content, ec)) return installed;
    }
    // Without a program folder the installed paths were never filled in, so the built ones are
    // returned even when absent.
    if (std::filesystem::is_directory(builtContent, ec) || program.empty()) return {builtContent, builtAssets, false};
    return installed;
}

}  // namespace engine
