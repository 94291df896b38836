#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A piece of mono sound held in memory. Clips are immutable once made and shared
// between the channels that play them, so a sound can outlive the code that asked for it.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    size_t Frames() const { return samples_.size(); }
    float Length() const;  // seconds at pitch 1
    const std::vector<float>& Samples() const { return samples_; }
    // Unique per clip made in this process; back ends key their uploaded copies by it.
    uint64_t Id() const { return id_; }

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
    uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
