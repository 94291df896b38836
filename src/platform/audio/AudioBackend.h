#pragma once
#include <cstddef>
#include <memory>

#include "platform/audio/AudioVoice.h"

namespace engine {

// What an opened device does underneath: OpenAL (sound card or loopback) or the silent
// game-time clock. Internal to the audio library; AudioDevice is the public face.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Empty when the back end has no voice left to give.
    virtual std::unique_ptr<AudioVoice> CreateVoice() = 0;
    // Moves game-driven time on; only the silent back end needs it.
    virtual void Advance(float dt) = 0;
    // Mixes the next frames into out (interleaved stereo); only the loopback back end can.
    virtual bool Render(float* out, size_t frames) = 0;
    virtual void SetMasterGain(float gain) = 0;
};

}  // namespace engine
