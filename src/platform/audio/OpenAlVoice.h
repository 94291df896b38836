#pragma once
#include "platform/audio/AudioVoice.h"

namespace engine {

class OpenAlBackend;

// One OpenAL source, placed on the listener so that only gain and pitch shape it.
class OpenAlVoice final : public AudioVoice {
public:
    OpenAlVoice(OpenAlBackend& backend, unsigned int source);
    ~OpenAlVoice() override;

    void Start(const AudioClipPtr& clip, bool loop) override;
    void Stop() override;
    bool IsPlaying() const override;
    void SetGain(float gain) override;
    void SetPitch(float pitch) override;
    void SetLooping(bool loop) override;
    float Position() const override;

private:
    OpenAlBackend& backend_;
    unsigned int source_;
    AudioClipPtr clip_;  // keeps the buffer's clip alive while the source holds it
};

}  // namespace engine
