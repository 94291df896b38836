#pragma once
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

class SilentVoice;

// Plays nothing, but keeps every voice's position on game time so that "is it still
// playing?" has the same answer as with a sound card. The game moves it with Advance(dt).
class SilentBackend final : public AudioBackend {
public:
    ~SilentBackend() override;
    std::unique_ptr<AudioVoice> CreateVoice() override;
    void Advance(float dt) override;
    bool Render(float*, size_t) override { return false; }
    void SetMasterGain(float) override {}

    void Forget(SilentVoice* voice);

private:
    std::vector<SilentVoice*> voices_;
};

}  // namespace engine
