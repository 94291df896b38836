#pragma once
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

// Measurements of sound, for tests that listen to the mix and for tools that check clips.

float Peak(std::span<const float> samples);
float Rms(std::span<const float> samples);
// The average of left and right of an interleaved stereo mix.
std::vector<float> ToMono(std::span<const float> stereo);
// The strongest frequency in Hz (0 for silence), to a fraction of a Hz for steady tones.
float DominantFrequency(std::span<const float> samples, int sampleRate);

// What a sound is like, boiled down for comparing: its spectrum in bands, the shape of
// its loudness over time and how long it sounds. Silence before and after is ignored, so
// a clip and a recording of it played through the mixer come out close.
struct SoundFingerprint {
    std::vector<float> bands;     // share of the sound in each band, 60 Hz to 10 kHz
    std::vector<float> envelope;  // loudness over the sounding part, loudest = 1
    float seconds = 0.0f;         // how long it sounds
};
SoundFingerprint Fingerprint(std::span<const float> samples, int sampleRate);
SoundFingerprint Fingerprint(const AudioClip& clip);
// 0 for the same sound; two clearly different sounds come out above about 0.3.
float FingerprintDistance(const SoundFingerprint& a, const SoundFingerprint& b);

}  // namespace engine
