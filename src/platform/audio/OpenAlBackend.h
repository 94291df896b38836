#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <AL/alc.h>

#include "platform/audio/AudioBackend.h"

namespace engine {

// OpenAL Soft on a real output device or on its loopback device, which mixes into memory
// only when asked. Owns the device, its context and the uploaded copies of clips.
class OpenAlBackend final : public AudioBackend {
public:
    // Empty, with the reason in *error, when the device or its context cannot be made.
    static std::unique_ptr<OpenAlBackend> OpenSoundCard(const std::string& deviceName, std::string* error);
    static std::unique_ptr<OpenAlBackend> OpenLoopback(int sampleRate, std::string* error);
    ~OpenAlBackend() override;

    std::unique_ptr<AudioVoice> CreateVoice() override;
    void Advance(float) override {}
    bool Render(float* out, size_t frames) override;
    void SetMasterGain(float gain) override;

    // The OpenAL buffer holding clip; uploaded on first use. 0 when it cannot be made.
    unsigned int BufferFor(const AudioClipPtr& clip);

private:
    OpenAlBackend(ALCdevice* device, ALCcontext* context, bool loopback);
    // A context made current, or nothing (and the device closed) with the reason in *error.
    static ALCcontext* MakeContext(ALCdevice* device, const ALCint* attributes, std::string* error);
    void ForgetUnusedBuffers();

    struct Upload {
        std::weak_ptr<const AudioClip> clip;
        unsigned int buffer = 0;
    };
    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    std::unordered_map<uint64_t, Upload> uploads_;
};

}  // namespace engine
