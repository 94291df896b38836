#include "platform/core/Random.h"

#include <random>

namespace engine {
namespace {
// mt19937's output sequence is fixed by the standard, unlike the standard distributions, so the
// mapping to ranges below is our own and the draws are the same on every platform.
std::mt19937& Generator() {
    static std::mt19937 generator(20261223u);
    return generator;
}
}  // namespace

void Random::InitState(uint64_t seed) { Generator().seed(static_cast<uint32_t>(seed ^ (seed >> 32))); }

uint32_t Random::NextBits() { return static_cast<uint32_t>(Generator()()); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps 32 random bits onto the span without the bias of a plain modulo.
    uint64_t draw = (static_cast<uint64_t>(NextBits()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw));
}

float Random::value() { return static_cast<float>(static_cast<double>(NextBits()) / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
