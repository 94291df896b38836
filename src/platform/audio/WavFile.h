#pragma once
#include <filesystem>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

// 16-bit PCM WAV files, for listening to clips and to captured mixes outside the game.
bool WriteWav(const std::filesystem::path& file, const AudioClip& clip);
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int channels, int sampleRate);

}  // namespace engine
