#pragma once
#include <cstdint>

namespace engine {

// A small generator of our own so that a recipe sounds the same on every machine and
// with every standard library (std:: distributions are not portable).
class SynthRandom {
public:
    explicit SynthRandom(uint64_t seed) : state_(seed) {}

    uint32_t NextU32() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    // 0 (included) to 1 (excluded).
    float NextFloat() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }
    // -1 to 1.
    float NextSigned() { return NextFloat() * 2.0f - 1.0f; }

private:
    uint64_t state_;
};

}  // namespace engine
