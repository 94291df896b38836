#include "platform/core/Random.h"

#include "platform/core/RandomStream.h"

namespace engine {
namespace {
RandomStream& Stream() {
    static RandomStream stream;
    return stream;
}
// Seeds of the parts' own streams; seeded apart from the game's so neither sequence echoes the other.
constexpr uint64_t kSeedsApart = 0x9E3779B97F4A7C15ull;
RandomStream& Seeds() {
    static RandomStream seeds(20261223u ^ kSeedsApart);
    return seeds;
}
}  // namespace

void Random::InitState(uint64_t seed) {
    Stream().Seed(seed);
    Seeds().Seed(seed ^ kSeedsApart);
}
uint64_t Random::SeedForStream() { return (static_cast<uint64_t>(Seeds().NextBits()) << 32) | Seeds().NextBits(); }
uint32_t Random::NextBits() { return Stream().NextBits(); }
int Random::Range(int minInclusive, int maxExclusive) { return Stream().Range(minInclusive, maxExclusive); }
float Random::value() { return Stream().value(); }
float Random::Range(float minInclusive, float maxInclusive) { return Stream().Range(minInclusive, maxInclusive); }

}  // namespace engine
