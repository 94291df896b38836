/*
 * Opens a single back end for the whole process and falls back to the silent one when opening
 * fails, so backend_ is set from the constructor on. Channels enter and leave channels_ through
 * Attach and Detach, and the destructor cuts them off before the back end goes. On the loopback
 * output, Advance turns elapsed time into frames and appends their mix to captured_, which
 * TakeCaptured hands over and empties.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/audio/AudioChannel.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/SilentBackend.h"
#include "platform/core/Log.h"

namespace engine {
namespace {
AudioDevice* current = nullptr;
constexpr size_t kCaptureSeconds = 60;
}  // namespace

AudioDevice::AudioDevice(AudioDeviceOptions options)
    : output_(options.output), sampleRate_(std::clamp(options.sampleRate, 8000, 192000)) {
    // Thrown before current is set, and a constructor that throws runs no destructor, so the
    // device already open stays current.
    if (current) throw std::logic_error("An AudioDevice is already open: keep one for the whole process");
    std::string error;
    if (output_ == AudioOutput::SoundCard) {
        backend_ = OpenAlBackend::OpenSoundCard(options.deviceName, &error);
        if (!backend_) Log::Write("Audio: no sound device could be opened (" + error + "); sound is off");
    } else if (output_ == AudioOutput::Loopback) {
        backend_ = OpenAlBackend::OpenLoopback(sampleRate_, &error);
        if (!backend_) Log::Write("Audio: the loopback device could not be opened (" + error + "); sound is off");
    }
    if (!backend_) {
        backend_ = std::make_unique<SilentBackend>();
        // From here on Advance captures nothing and RenderSamples throws, even if the loopback
        // output was asked for.
        output_ = AudioOutput::Silent;
    }
    current = this;
}

AudioDevice::~AudioDevice() {
    // Channels may outlive the device; their voices must not outlive the backend.
    for (AudioChannel* channel : std::vector<AudioChannel*>(channels_)) channel->LoseDevice();
    backend_.reset();
    if (current == this) current = nullptr;
}

AudioDevice* AudioDevice::Current() { return current; }

void AudioDevice::Attach(AudioChannel* channel) { channels_.push_back(channel); }
void AudioDevice::Detach(AudioChannel* channel) { std::erase(channels_, channel); }

void AudioDevice::Advance(float dt) {
    // Written as a negated test so that NaN is turned away along with zero and negative times.
    if (!(dt > 0.0f)) return;
    backend_->Advance(dt);
    if (output_ != AudioOutput::Loopback) return;
    pendingFrames_ += static_cast<double>(dt) * sampleRate_;
    const auto frames = static_cast<size_t>(std::floor(pendingFrames_));
    // The remainder carries over so rounding does not add up to lost sound: at 44100 Hz, 1/64 s is
    // 689.0625 frames, so 689 are mixed and 0.0625 waits.
    pendingFrames_ -= static_cast<double>(frames);
    if (frames == 0) return;
    const size_t start = captured_.size();
    captured_.resize(start + frames * 2);
    backend_->Render(captured_.data() + start, frames);
    const size_t limit = kCaptureSeconds * static_cast<size_t>(sampleRate_) * 2;
    // Drops the oldest sound. At 44100 Hz the limit is 5292000 floats; it is even, so left and
    // right stay in step.
    if (captured_.size() > limit) captured_.erase(captured_.begin(), captured_.end() - static_cast<std::ptrdiff_t>(limit));
}

std::vector<float> AudioDevice::RenderSamples(size_t frames) {
    if (output_ != AudioOutput::Loopback) throw std::logic_error("RenderSamples needs the loopback audio output");
    std::vector<float> out(frames * 2);
    if (frames > 0) backend_->Render(out.data(), frames);
    return out;
}

std::vector<int16_t> AudioDevice::RenderSamplesInt16(size_t frames) {
    const std::vector<float> mix = RenderSamples(frames);
    std::vector<int16_t> out(mix.size());
    std::transform(mix.begin(), mix.end(), out.begin(), [](float s) {
        // Clamping first keeps louder mixes from overflowing 16 bits: 1.5 becomes 32767, and -1.0
        // becomes -32767.
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

std::vector<float> AudioDevice::TakeCaptured() { return std::exchange(captured_, {}); }

void AudioDevice::SetMasterVolume(float volume) { backend_->SetMasterGain(volume); }

}  // namespace engine
