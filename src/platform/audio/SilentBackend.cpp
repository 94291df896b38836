/*
 * Hands out voices that make no sound and moves them on together with game time; callers own the
 * voices, while the backend keeps plain pointers to them.
 */
#include "platform/audio/SilentBackend.h"

#include <algorithm>

#include "platform/audio/SilentVoice.h"

namespace engine {

SilentBackend::~SilentBackend() {
    // A voice may outlive the backend, so each drops its pointer before that dangles.
    for (SilentVoice* voice : voices_) voice->Orphan();
}

std::unique_ptr<AudioVoice> SilentBackend::CreateVoice() {
    auto voice = std::make_unique<SilentVoice>(*this);
    voices_.push_back(voice.get());
    return voice;
}

void SilentBackend::Advance(float dt) {
    if (dt <= 0.0f) return;
    for (SilentVoice* voice : voices_) voice->Advance(dt);
}

void SilentBackend::Forget(SilentVoice* voice) { std::erase(voices_, voice); }

}  // namespace engine
