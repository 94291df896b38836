/*
 * Counts a position through a clip without making sound, and takes itself off the backend's list
 * when destroyed.
 */
#include "platform/audio/SilentVoice.h"

#include <cmath>

#include "platform/audio/SilentBackend.h"

namespace engine {

SilentVoice::~SilentVoice() {
    if (backend_) backend_->Forget(this);
}

void SilentVoice::Start(const AudioClipPtr& clip, bool loop) {
    clip_ = clip;
    loop_ = loop;
    position_ = 0.0f;
    // A null or empty clip never starts, so Advance can use clip_ once playing_ is set.
    playing_ = clip_ && clip_->Frames() > 0;
}

void SilentVoice::Advance(float dt) {
    if (!playing_) return;
    position_ += dt * pitch_;
    const float length = clip_->Length();
    if (position_ < length) return;
    if (loop_) {
        // Keeps the overshoot: 2.3 in a clip of length 2.0 carries on at 0.3.
        position_ = std::fmod(position_, length);
    } else {
        Stop();
    }
}

}  // namespace engine
