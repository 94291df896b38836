#pragma once
#include <cstddef>

// How far content may go before the loader refuses it: far past anything the game's own files
// need, and near enough that no file, however it was made, can make the game allocate without
// bound, recurse until the stack runs out, or loop for ever. Each refusal is a ContentError naming
// the file and the field.
namespace engine::limits {
inline constexpr std::size_t kLargestFile = 16u << 20;   // bytes of one content file
inline constexpr int kJsonNesting = 64;                  // arrays and objects inside each other
inline constexpr int kObjectNesting = 32;                // objects below objects, across templates
inline constexpr std::size_t kTemplateNesting = 16;      // templates including templates
inline constexpr std::size_t kLongestList = 65536;       // elements of a list setting
inline constexpr double kLargestNumber = 1e6;            // magnitude of a number setting
}  // namespace engine::limits
