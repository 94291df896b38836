#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace engine {

constexpr int kSynthSampleRate = 44100;

// Mixes every sound of a recipe into one clip, applies its echo and scales it to its peak.
// A looping recipe folds whatever rings past its length back onto its start, so the clip
// joins itself without a seam.
AudioClipPtr Synthesize(const SoundRecipe& recipe, std::string name, int sampleRate = kSynthSampleRate);

}  // namespace engine
