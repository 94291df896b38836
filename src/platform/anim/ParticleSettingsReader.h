#pragma once
#include <nlohmann/json.hpp>

#include "platform/anim/ParticleSettings.h"
#include "platform/content/Codec.h"

namespace engine {

// How an emitter's settings read in content (see content/animations/README.md).

// 2, or [1, 3] for a draw between 1 and 3.
template <>
struct Codec<FloatRange> {
    static FloatRange Decode(const nlohmann::json& j, const LoadContext& ctx);
};

// A colour; {"min": colour, "max": colour}; or {"oneOf": [colour, ...]}.
template <>
struct Codec<ColorRange> {
    static ColorRange Decode(const nlohmann::json& j, const LoadContext& ctx);
};

// {"type": "Cone", "offset": [x, y], "angle": 90, "spread": 30, "size": [w, h], "radius": 1,
//  "edge": false, "radial": true}; names left out keep their defaults.
template <>
struct Codec<EmitterShape> {
    static EmitterShape Decode(const nlohmann::json& j, const LoadContext& ctx);
};

// {"time": 0, "count": 30 or [20, 40], "cycles": 1, "interval": 1}
template <>
struct Codec<ParticleBurst> {
    static ParticleBurst Decode(const nlohmann::json& j, const LoadContext& ctx);
};

// [[0, 1], [0.5, 2], [1, 0]]: fractions of a particle's life and multipliers.
template <>
struct Codec<SizeOverLifetime> {
    static SizeOverLifetime Decode(const nlohmann::json& j, const LoadContext& ctx);
};

// [[0, "#ffffff"], [1, "#ffffff00"]]: fractions of a particle's life and colours.
template <>
struct Codec<ColorOverLifetime> {
    static ColorOverLifetime Decode(const nlohmann::json& j, const LoadContext& ctx);
};

}  // namespace engine
