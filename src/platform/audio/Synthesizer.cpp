#include "platform/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Envelope.h"
#include "platform/audio/ToneRenderer.h"

namespace engine {
namespace {

constexpr double kEndFadeSeconds = 0.005;  // so a clip cut short never ends on a click

double EchoTail(const EchoSettings& echo) {
    if (echo.mix <= 0.0f || echo.time <= 0.0f) return 0.0;
    const double repeats = echo.feedback > 0.0f ? std::ceil(std::log(0.001) / std::log(echo.feedback)) : 1.0;
    return std::min(echo.time * repeats, 5.0);
}

double NaturalLength(const SoundRecipe& recipe) {
    double end = 0.0;
    for (const SoundEvent& event : recipe.events) end = std::max(end, event.at + Envelope(event.tone).Length());
    return end + EchoTail(recipe.echo);
}

// Rounds a rate to whole cycles per loop, so a tone held across the seam meets itself in phase.
float WholeCycles(float hz, double loopSeconds) {
    if (hz <= 0.0f) return hz;
    const double cycles = std::max(1.0, std::round(hz * loopSeconds));
    return static_cast<float>(cycles / loopSeconds);
}

ToneSettings FitToLoop(ToneSettings tone, double loopSeconds) {
    // A detuned copy must meet itself too, so it becomes notes of its own.
    if (tone.detune != 0.0f && tone.wave != Wave::Noise) {
        const float ratio = std::pow(2.0f, tone.detune / 1200.0f);
        const size_t notes = tone.pitches.size();
        for (size_t i = 0; i < notes; ++i) tone.pitches.push_back(tone.pitches[i] * ratio);
        tone.detune = 0.0f;
    }
    for (float& pitch : tone.pitches) pitch = WholeCycles(pitch, loopSeconds);
    tone.glideTo = WholeCycles(tone.glideTo, loopSeconds);
    tone.vibratoRate = WholeCycles(tone.vibratoRate, loopSeconds);
    tone.tremoloRate = WholeCycles(tone.tremoloRate, loopSeconds);
    return tone;
}

// Repeats of the mix after echo.time, each quieter by feedback. On a loop the delay line
// runs round the ring until the repeats have died away.
void ApplyEcho(std::vector<float>& mix, const EchoSettings& echo, int sampleRate, bool loop) {
    if (echo.mix <= 0.0f || mix.empty()) return;
    const auto delay = static_cast<size_t>(std::lround(echo.time * sampleRate));
    if (delay == 0 || (loop && delay >= mix.size())) return;
    const size_t n = mix.size();
    std::vector<float> wet(n, 0.0f);
    const int passes = loop ? std::clamp(static_cast<int>(EchoTail(echo) / (static_cast<double>(n) / sampleRate)) + 2, 2, 40) : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            if (!loop && i < delay) continue;
            const size_t from = (i + n - delay % n) % n;
            wet[i] = mix[from] + echo.feedback * wet[from];
        }
    }
    for (size_t i = 0; i < n; ++i) mix[i] += echo.mix * wet[i];
}

// Takes out any slow drift away from zero (brown noise, lopsided waves); twice round a
// loop so that its start sees the state its end left.
void RemoveOffset(std::vector<float>& mix, bool loop) {
    float previousIn = 0.0f, previousOut = 0.0f;
    for (int pass = 0; pass < (loop ? 2 : 1); ++pass) {
        std::vector<float> out(mix.size());
        for (size_t i = 0; i < mix.size(); ++i) {
            previousOut = mix[i] - previousIn + 0.995f * previousOut;
            previousIn = mix[i];
            out[i] = previousOut;
        }
        if (pass + 1 == (loop ? 2 : 1)) mix = std::move(out);
    }
}

// The RMS of the loudest 100 ms: a fair measure of how loud a sound strikes the ear,
// whether it is a click or a tune.
float LoudestStretch(const std::vector<float>& mix, int sampleRate) {
    const size_t window = std::min(mix.size(), static_cast<size_t>(sampleRate / 10));
    std::vector<double> energy(mix.size() + 1, 0.0);
    for (size_t i = 0; i < mix.size(); ++i) energy[i + 1] = energy[i] + static_cast<double>(mix[i]) * mix[i];
    double loudest = 0.0;
    for (size_t end = window; end <= mix.size(); ++end) loudest = std::max(loudest, energy[end] - energy[end - window]);
    return window ? static_cast<float>(std::sqrt(loudest / static_cast<double>(window))) : 0.0f;
}

}  // namespace

AudioClipPtr Synthesize(const SoundRecipe& recipe, std::string name, int sampleRate) {
    const double seconds = recipe.length.value_or(NaturalLength(recipe));
    const auto frames = std::max<size_t>(1, static_cast<size_t>(std::llround(seconds * sampleRate)));
    const double loopSeconds = static_cast<double>(frames) / sampleRate;
    std::vector<float> mix(frames, 0.0f);

    for (const SoundEvent& event : recipe.events) {
        const auto start = static_cast<size_t>(std::llround(event.at * sampleRate));
        if (!recipe.loop && start >= frames) continue;
        const bool crossesSeam = recipe.loop && event.at + Envelope(event.tone).Length() > loopSeconds;
        const std::vector<float> tone =
            RenderTone(crossesSeam ? FitToLoop(event.tone, loopSeconds) : event.tone, sampleRate, event.seed);
        for (size_t i = 0; i < tone.size(); ++i) {
            const size_t at = start + i;
            if (recipe.loop) mix[at % frames] += tone[i];
            else if (at < frames) mix[at] += tone[i];
            else break;
        }
    }

    ApplyEcho(mix, recipe.echo, sampleRate, recipe.loop);
    RemoveOffset(mix, recipe.loop);

    if (!recipe.loop) {
        const auto fade = std::min(frames, static_cast<size_t>(kEndFadeSeconds * sampleRate));
        for (size_t i = 0; i < fade; ++i) mix[frames - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    float loudest = 0.0f;
    for (float s : mix) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0.0f) {
        float scale = recipe.peak / loudest;
        const float loudness = LoudestStretch(mix, sampleRate) * scale;
        if (loudness > recipe.loudness) scale *= recipe.loudness / loudness;
        for (float& s : mix) s *= scale;
    }
    return std::make_shared<AudioClip>(std::move(name), sampleRate, std::move(mix));
}

}  // namespace engine
