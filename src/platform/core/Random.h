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
    // A seed for a part's own stream of draws (a particle emitter's), taken from a sequence kept
    // apart from the game's and seeded with it: a seeded run repeats its effects, and making an
    // effect never changes what the game draws.
    static uint64_t SeedForStream();
};

}  // namespace engine
