#pragma once
#include <cstdint>
#include <random>

namespace engine {

// One seeded sequence of draws under the game's rule: integer draws include the lower bound and
// exclude the upper one, float draws include both. Random is the game's shared stream; a part
// that draws a lot on its own (a particle emitter) keeps one of these, seeded from Random, so its
// draws never shift the game's.
class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 20261223u) { Seed(seed); }
    void Seed(uint64_t seed) { generator_.seed(static_cast<uint32_t>(seed ^ (seed >> 32))); }

    uint32_t NextBits() { return static_cast<uint32_t>(generator_()); }
    int Range(int minInclusive, int maxExclusive);  // returns min when max <= min
    float Range(float minInclusive, float maxInclusive);
    float value();  // 0..1 inclusive

private:
    // mt19937's output sequence is fixed by the standard, unlike the standard distributions, so
    // the mapping to ranges is our own and the draws are the same on every platform.
    std::mt19937 generator_;
};

}  // namespace engine
