#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/SoundRecipe.h"

namespace engine {

// The samples of one tone, from its first sample to the end of its release.
std::vector<float> RenderTone(const ToneSettings& tone, int sampleRate, uint32_t seed);

}  // namespace engine
