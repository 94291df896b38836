#include "platform/core/Random.h"

#include "platform/core/RandomStream.h"

namespace engine {
namespace {
RandomStream& Stream() {
    static RandomStream stream;
    return stream;
}
}  // namespace

void Random::InitState(uint64_t seed) { Stream().Seed(seed); }
uint32_t Random::NextBits() { return Stream().NextBits(); }
int Random::Range(int minInclusive, int maxExclusive) { return Stream().Range(minInclusive, maxExclusive); }
float Random::value() { return Stream().value(); }
float Random::Range(float minInclusive, float maxInclusive) { return Stream().Range(minInclusive, maxInclusive); }

}  // namespace engine
