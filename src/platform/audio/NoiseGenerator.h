#pragma once
#include <cstdint>

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/SynthRandom.h"

namespace engine {

// White, pink (softer, like rain) or brown (a deep rumble) noise, about -1..1.
class NoiseGenerator {
public:
    NoiseGenerator(NoiseColor color, uint32_t seed) : color_(color), random_(seed) {}
    float Next();

private:
    NoiseColor color_;
    SynthRandom random_;
    float b0_ = 0, b1_ = 0, b2_ = 0;  // pink filter state
    float brown_ = 0;
};

}  // namespace engine
