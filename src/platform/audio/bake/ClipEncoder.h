#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

// How finely the build keeps its clips (Vorbis quality, -0.1 to 1): at 0.5 every clip of the game
// together takes 650 KB, where 0.3 saves 100 KB and lets the music's high notes go rough.
constexpr float kBakedClipQuality = 0.5f;

// The clip's samples as an Ogg Vorbis stream; empty when the encoder refuses them.
std::vector<uint8_t> EncodeVorbis(const AudioClip& clip, float quality = kBakedClipQuality);

// Writes the clip in the build's form (BakedClip), made from a recipe of that stamp: whole to a
// temporary name, then renamed into place. False with the reason otherwise.
bool WriteBakedClip(const std::filesystem::path& file, const AudioClip& clip, uint64_t recipeStamp, std::string& error);

}  // namespace engine
