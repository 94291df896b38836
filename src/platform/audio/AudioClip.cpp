#include "platform/audio/AudioClip.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      samples_(std::move(samples)), id_(nextClipId++) {}

float AudioClip::Length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

}  // namespace engine
