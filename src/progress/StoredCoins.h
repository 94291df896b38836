#pragma once
#include <cstdint>

// The child's coin total ("CoinCount"). It stops at a ceiling that fits on the counters (the level's
// and the menus'), and a stored number outside 0 to that ceiling (a file edited by hand, or written
// by another version) reads as the nearest end, said once in the log.
namespace prefs {
inline constexpr std::int32_t kMostCoins = 999'999;
std::int32_t StoredCoins();
// Adds `coins` to the stored total, kept within 0 to kMostCoins, and returns the total: coins that
// another copy of the game on the same data folder collected meanwhile are in it too.
std::int32_t AddCoins(std::int32_t coins);
}  // namespace prefs
