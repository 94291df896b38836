#include "platform/core/RandomStream.h"

namespace engine {

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps 32 random bits onto the span without the bias of a plain modulo.
    uint64_t draw = (static_cast<uint64_t>(NextBits()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw));
}

float RandomStream::value() { return static_cast<float>(static_cast<double>(NextBits()) / 4294967295.0); }

float RandomStream::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
