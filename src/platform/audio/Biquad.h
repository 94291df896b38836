#pragma once

namespace engine {

// A second-order filter (the usual audio cookbook shapes), one sample at a time.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };

    void Set(Kind kind, float cutoffHz, float q, float sampleRate);
    float Process(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
    float z1_ = 0.0f, z2_ = 0.0f;
};

}  // namespace engine
