#include "platform/audio/NoiseGenerator.h"

namespace engine {

float NoiseGenerator::Next() {
    const float white = random_.NextSigned();
    switch (color_) {
        case NoiseColor::White:
            return white;
        case NoiseColor::Pink:  // three one-pole filters approximate the -3 dB per octave slope
            b0_ = 0.99765f * b0_ + white * 0.0990460f;
            b1_ = 0.96300f * b1_ + white * 0.2965164f;
            b2_ = 0.57000f * b2_ + white * 1.0526913f;
            return (b0_ + b1_ + b2_ + white * 0.1848f) * 0.25f;
        case NoiseColor::Brown:  // leaky integration keeps it from wandering off
            brown_ = 0.995f * brown_ + white * 0.05f;
            return brown_ * 3.0f;
    }
    return white;
}

}  // namespace engine
