#pragma once
#include <cstdint>

namespace engine {

// The game's random draws: integer draws include the lower bound and exclude the upper one, float
// draws include both. Seedable so that tests and replays are exact.
class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);  // returns min when max <= min
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // 0..1 inclusive
    static uint32_t NextBits();
};

}  // namespace engine
