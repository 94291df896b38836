#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine::test {

constexpr int kRate = 44100;

// A steady sine with 5 ms ramps at each end, so starts and stops make no clicks.
inline AudioClipPtr ToneClip(float hz, float seconds, float amplitude = 0.3f, std::string name = "tone") {
    const auto frames = static_cast<size_t>(seconds * kRate);
    const size_t ramp = kRate / 200;
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        const float edge = std::min({1.0f, static_cast<float>(i) / ramp, static_cast<float>(frames - 1 - i) / ramp});
        samples[i] = amplitude * edge * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / kRate));
    }
    return std::make_shared<AudioClip>(std::move(name), kRate, std::move(samples));
}

}  // namespace engine::test

namespace engine::test {

// How strongly one frequency is present (amplitude of a sine of that frequency), by a
// single-bin Fourier sum over the whole stretch.
inline float ToneLevel(const std::vector<float>& samples, float hz, int rate = kRate) {
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double angle = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate;
        re += samples[i] * std::cos(angle);
        im += samples[i] * std::sin(angle);
    }
    return samples.empty() ? 0.0f : static_cast<float>(2.0 * std::hypot(re, im) / static_cast<double>(samples.size()));
}

// How sharply a loop's join changes, against the sharpest change anywhere else in the
// clip (in 16-sample windows). A seamless loop comes out at or below 1; a click above.
inline float SeamRoughness(const std::vector<float>& samples) {
    const size_t n = samples.size();
    constexpr size_t kWindow = 16;
    auto roughness = [&](size_t from) {
        double sum = 0.0;
        for (size_t i = from; i < from + kWindow; ++i) {
            const double step = samples[(i + 1) % n] - samples[i % n];
            sum += step * step;
        }
        return std::sqrt(sum / kWindow);
    };
    double elsewhere = 1e-12;
    for (size_t from = kWindow; from + 2 * kWindow < n; from += kWindow / 2) elsewhere = std::max(elsewhere, roughness(from));
    return static_cast<float>(roughness(n - kWindow / 2) / elsewhere);
}

}  // namespace engine::test
