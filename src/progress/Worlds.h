#pragma once
#include <algorithm>
#include <array>
#include <string_view>

// The game's worlds (the themes of its levels), in the page order of the world scroller. A level
// scene is named after its world and its number (Desert4).
namespace worlds {

inline constexpr std::array<const char*, 6> kAll = {"Usa", "Rainforest", "Desert", "Himalayans", "GreatWall", "Russia"};

inline bool IsWorld(std::string_view name) {
    return std::any_of(kAll.begin(), kAll.end(), [&](const char* w) { return name == w; });
}

}  // namespace worlds
