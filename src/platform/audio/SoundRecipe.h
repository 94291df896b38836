#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class NoiseColor { White, Pink, Brown };

// A sine partial of an additive tone: frequency ratio to the note and its amplitude.
struct Partial {
    float ratio = 1.0f;
    float amplitude = 1.0f;
};

// Everything about one sound of a recipe: what sounds, at what pitch, shaped how.
// Times here are seconds.
struct ToneSettings {
    Wave wave = Wave::Sine;
    float duty = 0.5f;                   // square: share of the cycle spent high
    NoiseColor color = NoiseColor::White;
    std::vector<float> pitches{440.0f};  // Hz; more than one is a chord
    float glideTo = 0.0f;                // Hz the first pitch slides to; 0 keeps the pitch
    float glideTime = -1.0f;             // seconds of the slide; below 0 means the whole sound
    float vibratoRate = 0.0f, vibratoDepth = 0.0f;  // Hz, semitones
    float tremoloRate = 0.0f, tremoloDepth = 0.0f;  // Hz, 0..1
    float detune = 0.0f;                 // cents: a second copy this far up thickens the tone
    std::vector<Partial> partials;       // when set, sine partials replace the wave
    float attack = 0.005f, decay = 0.0f, sustain = 1.0f, release = 0.02f;
    float hold = 0.1f;                   // seconds from the start until the release begins
    float gain = 0.5f;
    // Filters, Hz (0 is off), each swept to its *To over the whole sound when that is set.
    // Noise has no pitch of its own: its note moves its filters instead (A4 leaves them).
    float lowpass = 0.0f, lowpassTo = 0.0f;
    float highpass = 0.0f, highpassTo = 0.0f;
    float bandpass = 0.0f, bandpassTo = 0.0f;
    float resonance = 0.707f;            // Q of the filters
    float drive = 0.0f;                  // soft saturation; 0 is clean
    float legato = 0.9f;                 // melody lines: share of a note's slot it is held
};

struct SoundEvent {
    double at = 0.0;  // seconds from the clip's start
    ToneSettings tone;
    uint32_t seed = 0;  // noise and random variation
};

struct EchoSettings {
    float time = 0.0f;  // seconds between repeats
    float feedback = 0.0f;
    float mix = 0.0f;
};

// A parsed recipe: the sounds to mix into one clip and what to do with the mix.
struct SoundRecipe {
    std::optional<double> length;  // seconds; otherwise the end of the last sound
    bool loop = false;             // the clip is made to repeat without a seam
    float peak = 0.8f;             // the mix is scaled so its loudest sample is this
    float loudness = 0.3f;         // ...and then down, if needed, so no 100 ms of it is louder (RMS)
    EchoSettings echo;
    std::vector<SoundEvent> events;
};

// A recipe that cannot be read. what() is "file:line: what is wrong".
class SoundRecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
