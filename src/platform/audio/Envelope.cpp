/*
 * Gives a tone's level at a moment by following Held up to hold_, then fading the level reached
 * there to zero over release_.
 */
#include "platform/audio/Envelope.h"

#include <cmath>

namespace engine {

Envelope::Envelope(const ToneSettings& tone)
    : attack_(tone.attack), decay_(tone.decay), sustain_(tone.sustain), hold_(tone.hold), release_(tone.release) {}

float Envelope::Held(float t) const {
    // With no attack this test fails for t = 0, so nothing is divided by zero.
    if (t < attack_) return t / attack_;
    if (decay_ <= 0.0f) return sustain_;
    // After one full decay_ about 0.7 percent of the drop is left (e to the power -5).
    return sustain_ + (1.0f - sustain_) * std::exp(-5.0f * (t - attack_) / decay_);
}

float Envelope::At(float t) const {
    if (t < 0.0f) return 0.0f;
    if (t < hold_) return Held(t);
    if (release_ <= 0.0f || t >= hold_ + release_) return 0.0f;
    return Held(hold_) * (1.0f - (t - hold_) / release_);
}

}  // namespace engine
