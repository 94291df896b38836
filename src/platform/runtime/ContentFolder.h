#pragma once
#include <filesystem>

namespace engine {

// Points every loader at one content folder: scenes and templates, shaders, pictures (from
// `assets`, or the build's assets when empty), and sounds (made from the folder's recipes, or read
// from `bakedSounds` where the build made them already; empty when it did not).
void UseContentFolder(const std::filesystem::path& content, const std::filesystem::path& bakedSounds = {},
                      const std::filesystem::path& assets = {});

}  // namespace engine
