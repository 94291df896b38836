#pragma once
#include "platform/audio/SoundRecipe.h"

namespace engine {

// A periodic wave stepped one sample at a time. Square and saw are band-limited
// (polyBLEP) so high horn and coin notes do not fizz with aliasing.
class Oscillator {
public:
    Oscillator(Wave wave, float duty) : wave_(wave), duty_(duty) {}
    // cyclesPerSample is the frequency divided by the sample rate.
    float Next(double cyclesPerSample);

private:
    Wave wave_;
    double duty_;
    double phase_ = 0.0;  // 0..1
};

}  // namespace engine
