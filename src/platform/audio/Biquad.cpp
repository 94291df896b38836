/*
 * Works out the coefficients that Process applies to each sample, leaving the filter's running
 * state alone so that a change of cutoff does not clear it.
 */
#include "platform/audio/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void Biquad::Set(Kind kind, float cutoffHz, float q, float sampleRate) {
    // Keeps the cutoff under half the sample rate: at 44100 Hz the top is 19845 Hz. The sample
    // rate must be above about 22 Hz, or the bounds cross.
    const double cutoff = std::clamp(static_cast<double>(cutoffHz), 10.0, 0.45 * sampleRate);
    const double w = 2.0 * std::numbers::pi * cutoff / sampleRate;
    // The floor under Q prevents a division by zero.
    const double alpha = std::sin(w) / (2.0 * std::max(static_cast<double>(q), 0.05));
    const double c = std::cos(w);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
        case Kind::LowPass:
            b0 = (1.0 - c) / 2.0, b1 = 1.0 - c, b2 = (1.0 - c) / 2.0;
            break;
        case Kind::HighPass:
            b0 = (1.0 + c) / 2.0, b1 = -(1.0 + c), b2 = (1.0 + c) / 2.0;
            break;
        case Kind::BandPass:  // 0 dB at the centre, whatever the Q
            b0 = alpha, b1 = 0.0, b2 = -alpha;
            break;
    }
    // Everything is divided by a0 here, so Process needs no term for it.
    const double a0 = 1.0 + alpha;
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(-2.0 * c / a0);
    a2_ = static_cast<float>((1.0 - alpha) / a0);
}

}  // namespace engine
