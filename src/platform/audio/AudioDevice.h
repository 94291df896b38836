#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend;
class AudioChannel;

enum class AudioOutput {
    SoundCard,  // the system's output device, mixed by OpenAL in real time
    Silent,     // no sound; voices keep time on the game's clock (headless runs, no device)
    Loopback,   // OpenAL mixes into memory on demand: for tests that listen
};

struct AudioDeviceOptions {
    AudioOutput output = AudioOutput::SoundCard;
    std::string deviceName;   // SoundCard only; empty picks the system's default
    int sampleRate = 44100;   // Loopback only: the rate RenderSamples delivers
};

// The one audio device of the process. Channels play through it; destroying it silences
// every channel that is still alive (they stay safe to use, and mute).
//
// Time: with a sound card sounds run on the wall clock. The silent and loopback outputs
// have no clock of their own; the game's frame loop calls Advance(dt) with the unscaled
// frame time, which moves silent voices on (so IsPlaying ends when a clip would have
// ended) and, on the loopback device, mixes that much sound into Captured().
class AudioDevice {
public:
    // Falls back to the silent output, with one log line, when a sound card or the
    // loopback device cannot be opened. Throws std::logic_error if a device is already open.
    explicit AudioDevice(AudioDeviceOptions options = {});
    explicit AudioDevice(AudioOutput output) : AudioDevice(Options(output)) {}
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The device now open, or nullptr.
    static AudioDevice* Current();

    AudioOutput Output() const { return output_; }  // what actually opened
    int SampleRate() const { return sampleRate_; }

    void Advance(float dt);
    // Loopback only (std::logic_error otherwise): mixes the next frames, interleaved
    // stereo (left, right), and returns them. Does not add them to Captured().
    std::vector<float> RenderSamples(size_t frames);
    std::vector<int16_t> RenderSamplesInt16(size_t frames);
    // Loopback: everything Advance mixed since the last TakeCaptured, at most the last
    // minute. Interleaved stereo.
    std::vector<float> TakeCaptured();

    void SetMasterVolume(float volume);

private:
    friend class AudioChannel;
    static AudioDeviceOptions Options(AudioOutput output) {
        AudioDeviceOptions options;
        options.output = output;
        return options;
    }
    void Attach(AudioChannel* channel);
    void Detach(AudioChannel* channel);
    AudioBackend& Backend() { return *backend_; }

    std::unique_ptr<AudioBackend> backend_;
    AudioOutput output_;
    int sampleRate_;
    std::vector<AudioChannel*> channels_;
    std::vector<float> captured_;
    double pendingFrames_ = 0.0;  // the fraction of a frame Advance has not mixed yet
};

}  // namespace engine
