#pragma once
#include "platform/audio/AudioVoice.h"

namespace engine {

class SilentBackend;

// A voice that only counts: its position moves by dt × pitch and it stops at the clip's
// end unless it loops.
class SilentVoice final : public AudioVoice {
public:
    explicit SilentVoice(SilentBackend& backend) : backend_(&backend) {}
    ~SilentVoice() override;

    void Start(const AudioClipPtr& clip, bool loop) override;
    void Stop() override {
        playing_ = false;
        position_ = 0.0f;
    }
    bool IsPlaying() const override { return playing_; }
    void SetGain(float) override {}
    void SetPitch(float pitch) override { pitch_ = pitch; }
    void SetLooping(bool loop) override { loop_ = loop; }
    float Position() const override { return position_; }

    void Advance(float dt);
    void Orphan() { backend_ = nullptr; }

private:
    SilentBackend* backend_;
    AudioClipPtr clip_;
    bool playing_ = false;
    bool loop_ = false;
    float pitch_ = 1.0f;
    float position_ = 0.0f;
};

}  // namespace engine
