#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawCall.h"

// The snowflakes of D2Snows.glsl found where its Flakes() puts them, as quads for its QUADS variant:
// a quad around each flake (v_texcoord -1 to 1 across its radius, its layer's weight in the
// colour's red). The same cells, chances, sizes and sway as the shader's, in the same float
// arithmetic, so the flakes fall where they fell.
struct SnowSettings {
    float multiplier = 10;  // ParticleMultiplier
    float speed = 4;
    float direction = 0.2f;
    float zoom = 1.2f;
};

// `time`: the shader's _Time.y (seconds of game time); `aspect`: the picture's width over height.
std::vector<engine::Vertex> SnowFlakeQuads(const SnowSettings& settings, float time, float aspect);
// The shader's wintry veil under the flakes, a premultiplied colour; `tint` is the pass's Color.
engine::Color SnowVeil(const SnowSettings& settings, engine::Color tint);
