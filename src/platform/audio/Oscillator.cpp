#include "platform/audio/Oscillator.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {
// Smooths the jump of a wave that steps at phase 0 over one sample either side.
double PolyBlep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

float Oscillator::Next(double cyclesPerSample) {
    const double step = std::min(std::abs(cyclesPerSample), 0.5);
    const double t = phase_;
    double value = 0.0;
    switch (wave_) {
        case Wave::Sine:
        case Wave::Noise:  // noise has its own generator; a sine keeps this harmless
            value = std::sin(2.0 * std::numbers::pi * t);
            break;
        case Wave::Triangle:
            value = 4.0 * std::abs(t - 0.5) - 1.0;
            break;
        case Wave::Saw:
            value = 2.0 * t - 1.0 - PolyBlep(t, step);
            break;
        case Wave::Square: {
            value = t < duty_ ? 1.0 : -1.0;
            value += PolyBlep(t, step);
            value -= PolyBlep(std::fmod(t + 1.0 - duty_, 1.0), step);
            // A duty other than a half leaves an offset; take it out so the mix stays centred.
            value -= 2.0 * duty_ - 1.0;
            break;
        }
    }
    phase_ += cyclesPerSample;
    phase_ -= std::floor(phase_);
    return static_cast<float>(value);
}

}  // namespace engine
