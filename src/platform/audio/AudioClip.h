#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A piece of mono sound held in memory. Clips are immutable once made and shared
// between the channels that play them, so a sound can outlive the code that asked for it.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    // A clip of `frames` whose samples are read when first asked for (most clips of a run are
    // never heard, and a headless run hears none). A read that brings other than `frames` samples
    // leaves the clip silent, at its length.
    AudioClip(std::string name, int sampleRate, size_t frames, std::function<std::vector<float>()> read);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    size_t Frames() const { return frames_; }
    float Length() const;  // seconds at pitch 1
    const std::vector<float>& Samples() const;
    // Unique per clip made in this process; back ends key their uploaded copies by it.
    uint64_t Id() const { return id_; }

private:
    std::string name_;
    int sampleRate_;
    size_t frames_;
    mutable std::function<std::vector<float>()> read_;  // until the samples are read
    mutable std::once_flag readOnce_;
    mutable std::vector<float> samples_;
    uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
