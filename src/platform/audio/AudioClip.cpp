/*
 * Holds a clip's samples, given at once or fetched by a reader on the first call to Samples. Frame
 * count and rate are known from construction, so Length never triggers the read.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> nextClipId{1};
}

// frames_ is declared before samples_, so the size is taken before the vector is moved away.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 44100), frames_(samples.size()),
      samples_(std::move(samples)), id_(nextClipId++) {}

AudioClip::AudioClip(std::string name, int sampleRate, size_t frames, std::function<std::vector<float>()> read)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 44100), frames_(frames), read_(std::move(read)),
      id_(nextClipId++) {}

const std::vector<float>& AudioClip::Samples() const {
    // Threads asking together wait for a single read. Dropping the reader afterwards frees
    // whatever it captured.
    std::call_once(readOnce_, [this] {
        if (!read_) return;
        samples_ = read_();
        read_ = nullptr;
        if (samples_.size() != frames_) samples_.assign(frames_, 0.0f);
    });
    return samples_;
}

float AudioClip::Length() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }

}  // namespace engine
