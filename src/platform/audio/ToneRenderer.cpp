/*
 * Turns one tone's settings into mono samples, one pass per sample. RenderTone works out a pitch
 * ratio from glide and vibrato, ToneSource makes the raw wave or noise at that ratio, drive bends
 * it, Filters shape it, and envelope, gain and tremolo set the level. ToneSource and Filters keep
 * a reference to the settings and carry their state from sample to sample, so the settings must
 * outlive them and samples must be taken in order.
 */
#include "platform/audio/ToneRenderer.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "platform/audio/Biquad.h"
#include "platform/audio/Envelope.h"
#include "platform/audio/NoiseGenerator.h"
#include "platform/audio/Oscillator.h"

namespace engine {
namespace {

constexpr int kFilterUpdateSamples = 16;  // how often a swept filter is re-tuned
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The sound source before filters and envelope: the wave or partials at every note of
// the chord (and their detuned copies), or noise.
class ToneSource {
public:
    ToneSource(const ToneSettings& tone, uint32_t seed) : tone_(tone) {
        if (tone.wave == Wave::Noise) {
            noise_.emplace(tone.color, seed);
            return;
        }
        // Detune is in cents, 1200 to the octave: 100 gives 1.0595, so a 440 Hz note gets a copy
        // near 466 Hz.
        const double detuneRatio = std::pow(2.0, tone.detune / 1200.0);
        for (float pitch : tone.pitches) {
            AddVoice(pitch);
            if (tone.detune != 0.0f) AddVoice(pitch * detuneRatio);
        }
        // Chords get a little louder than one note, not as many times louder.
        scale_ = 1.0f / std::sqrt(static_cast<float>(voices_.size()));
    }

    float Next(double pitchRatio, int sampleRate) {
        if (noise_) return noise_->Next();
        float sum = 0.0f;
        for (Voice& voice : voices_) {
            const double cycles = voice.hz * pitchRatio / sampleRate;
            if (tone_.partials.empty()) {
                sum += voice.oscillator.Next(cycles);
                continue;
            }
            for (size_t i = 0; i < tone_.partials.size(); ++i) {
                const double step = cycles * tone_.partials[i].ratio;
                // Half a cycle per sample is the highest frequency the rate can hold, so a partial
                // there or above is left silent: 5000 Hz times 5 at 44100 is 0.567. Its phase
                // still advances, so it comes back in step when the pitch falls.
                if (step < 0.5) sum += tone_.partials[i].amplitude * static_cast<float>(std::sin(kTwoPi * voice.partialPhases[i]));
                voice.partialPhases[i] += step;
                voice.partialPhases[i] -= std::floor(voice.partialPhases[i]);
            }
        }
        return sum * scale_;
    }

private:
    struct Voice {
        double hz;
        Oscillator oscillator;
        std::vector<double> partialPhases;
    };
    void AddVoice(double hz) { voices_.push_back(Voice{hz, Oscillator(tone_.wave, tone_.duty), std::vector<double>(tone_.partials.size())}); }

    const ToneSettings& tone_;
    std::vector<Voice> voices_;
    std::optional<NoiseGenerator> noise_;
    float scale_ = 1.0f;
};

// The tone's low-, high- and band-pass filters, each on only when set.
class Filters {
public:
    Filters(const ToneSettings& tone, float sampleRate) : tone_(tone), rate_(sampleRate) {}

    // share: how far through the sound (for sweeps); scale: multiplies every cut-off.
    void Tune(double share, double scale) {
        Tune(lowpass_, Biquad::Kind::LowPass, tone_.lowpass, tone_.lowpassTo, share, scale);
        Tune(highpass_, Biquad::Kind::HighPass, tone_.highpass, tone_.highpassTo, share, scale);
        Tune(bandpass_, Biquad::Kind::BandPass, tone_.bandpass, tone_.bandpassTo, share, scale);
    }
    float Process(float x) {
        if (tone_.lowpass > 0.0f) x = lowpass_.Process(x);
        if (tone_.highpass > 0.0f) x = highpass_.Process(x);
        if (tone_.bandpass > 0.0f) x = bandpass_.Process(x);
        return x;
    }

private:
    void Tune(Biquad& filter, Biquad::Kind kind, float from, float to, double share, double scale) const {
        if (from <= 0.0f) return;
        // Sweeps by equal ratios, as pitch is heard: 200 to 3200 Hz is at 800 halfway.
        const double hz = to > 0.0f ? from * std::pow(to / from, share) : from;
        filter.Set(kind, static_cast<float>(hz * scale), tone_.resonance, rate_);
    }

    const ToneSettings& tone_;
    float rate_;
    Biquad lowpass_, highpass_, bandpass_;
};

}  // namespace

std::vector<float> RenderTone(const ToneSettings& tone, int sampleRate, uint32_t seed) {
    const Envelope envelope(tone);
    const auto frames = static_cast<size_t>(std::ceil(envelope.Length() * sampleRate));
    std::vector<float> out(frames);
    // The glide and the noise filters need a first note, so a tone without any gives silence of
    // its full length, even for noise.
    if (frames == 0 || tone.pitches.empty()) return out;

    ToneSource source(tone, seed);
    const float rate = static_cast<float>(sampleRate);
    // A chord glides as a block by the ratio of its first note: 220 and 330 Hz with a target of
    // 440 end at 440 and 660.
    const double glideRatio = tone.glideTo > 0.0f ? tone.glideTo / tone.pitches[0] : 1.0;
    // Without a glide time the glide lasts as long as the hold, at least 1 ms so the division
    // below does not meet zero.
    const double glideTime = tone.glideTime > 0.0f ? tone.glideTime : std::max(tone.hold, 1e-3f);
    const double glideLog = std::log(glideRatio);
    const double vibratoOctaves = tone.vibratoDepth / 12.0;
    const float driveNorm = tone.drive > 0.0f ? 1.0f / std::tanh(tone.drive) : 1.0f;
    const bool noise = tone.wave == Wave::Noise;
    const bool pitchMoves = glideRatio != 1.0 || tone.vibratoDepth > 0.0f;
    // Noise has no pitch to move, so glide and vibrato reach it through its cut-offs, scaled
    // against 440 Hz: a note of 880 doubles them.
    const bool filtersMove = tone.lowpassTo > 0.0f || tone.highpassTo > 0.0f || tone.bandpassTo > 0.0f || (noise && pitchMoves);

    Filters filters(tone, rate);
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double ratio = 1.0;
        if (glideRatio != 1.0) ratio *= std::exp(glideLog * std::min(t / glideTime, 1.0));
        if (tone.vibratoDepth > 0.0f) ratio *= std::exp2(vibratoOctaves * std::sin(kTwoPi * tone.vibratoRate * t));

        // The first sample must tune the filters; fixed ones are then left alone.
        if (i == 0 || (filtersMove && i % kFilterUpdateSamples == 0))
            filters.Tune(std::min(t / envelope.Length(), 1.0), noise ? ratio * tone.pitches[0] / 440.0 : 1.0);
        float x = source.Next(ratio, sampleRate);
        if (tone.drive > 0.0f) x = std::tanh(tone.drive * x) * driveNorm;
        x = filters.Process(x);

        float level = envelope.At(static_cast<float>(t)) * tone.gain;
        // Starts at full level and dips to 1 minus depth half a cycle later: 0.4 swings between 1
        // and 0.6.
        if (tone.tremoloDepth > 0.0f)
            level *= 1.0f - tone.tremoloDepth * 0.5f * (1.0f - static_cast<float>(std::cos(kTwoPi * tone.tremoloRate * t)));
        out[i] = x * level;
    }
    return out;
}

}  // namespace engine
