/*
 * Turns snow settings and a moment in time into quads, with no state kept between calls. Four
 * layers of square cells scroll over the picture; a hash decides which cells hold a flake, then
 * its centre and radius. As the hash depends on cell numbers alone, a flake keeps its place in its
 * cell, apart from the sway, while the cell moves.
 */
#include "zones/effects/SnowFlakes.h"

#include <algorithm>
#include <cmath>

namespace {

// GLSL's own, for floats.
float Fract(float x) { return x - std::floor(x); }
// Rounding down, unlike std::fmod, keeps the result non-negative for a negative x: Mod(-1, 256) is
// 255.
float Mod(float x, float y) { return x - y * std::floor(x / y); }

// CellValue() of the shader.
float CellValue(float cx, float cy) {
    cx = Mod(cx, 256.0f);
    cy = Mod(cy, 256.0f);
    float qx = Fract(cx * 0.1618f + 0.31f), qy = Fract(cy * 0.2718f + 0.77f);
    const float d = qx * (qy + 19.19f) + qy * (qx + 19.19f);
    qx += d;
    qy += d;
    return Fract(qx * qy * 3.7f);
}

engine::Vertex Corner(float x, float y, float u, float v, uint8_t weight) {
    engine::Vertex c;
    c.x = x * 2 - 1;  // clip space from 0..1 of the picture
    c.y = y * 2 - 1;
    c.u = u;
    c.v = v;
    c.r = weight;
    c.g = 0;
    c.b = 0;
    c.a = 255;
    return c;
}

void Quad(std::vector<engine::Vertex>& out, float x0, float y0, float x1, float y1, uint8_t weight) {
    out.push_back(Corner(x0, y0, -1, -1, weight));
    out.push_back(Corner(x1, y0, 1, -1, weight));
    out.push_back(Corner(x1, y1, 1, 1, weight));
    out.push_back(Corner(x0, y1, -1, 1, weight));
}

}  // namespace

std::vector<engine::Vertex> SnowFlakeQuads(const SnowSettings& s, float time, float aspect) {
    std::vector<engine::Vertex> out;
    const float amount = std::max(s.multiplier, 0.0f);
    // The share of cells that hold a flake: a multiplier of 10 gives about 0.33.
    const float chance = 1.0f - std::exp(-amount * 0.04f);
    const float zoom = std::max(s.zoom, 0.01f);
    const float fall = s.speed * 0.06f;
    // Written as negations so that NaN is turned away along with zero and negative values.
    if (!(chance > 0) || !(aspect > 0)) return out;
    for (int i = 0; i < 4; ++i) {
        const float depth = static_cast<float>(i);
        const float cells = (5.0f + depth * 4.0f) / zoom;
        const float speed = fall * (1.0f - depth * 0.17f);
        // Counted in cells. The offsets below wrap it at 256, the period of CellValue, so the
        // pattern carries on without a jump.
        const float shift = time * speed * cells;
        // p = screen * cells + offset, with screen = (x * aspect, y) for x, y in 0..1 of the picture.
        const float ox = Mod(-shift * s.direction, 256.0f) + depth * 57.0f, oy = Mod(shift, 256.0f) + depth * 57.0f;
        const auto weight = static_cast<uint8_t>(std::lround(255.0f * (1.0f - depth * 0.15f)));
        const float lastX = std::floor(aspect * cells + ox), lastY = std::floor(cells + oy);
        for (float cy = std::floor(oy); cy <= lastY; ++cy)
            for (float cx = std::floor(ox); cx <= lastX; ++cx) {
                const float here = CellValue(cx, cy);
                if (here >= chance) continue;
                float centreX = 0.3f + 0.4f * CellValue(cx + 17.0f, cy + 17.0f);
                const float centreY = 0.3f + 0.4f * CellValue(cx + 41.0f, cy + 41.0f);
                // With the sway the centre stays within 0.2 to 0.8 of the cell, and the radius is
                // at most 0.17, so no flake reaches into a neighbouring cell.
                centreX += 0.1f * std::sin(time * (0.7f + here) + here * 6.283f);
                const float radius = 0.1f + 0.07f * CellValue(cx + 7.0f, cy + 7.0f);
                const float x = (cx + centreX - ox) / cells / aspect, y = (cy + centreY - oy) / cells;
                const float rx = radius / cells / aspect, ry = radius / cells;
                if (x + rx < 0 || x - rx > 1 || y + ry < 0 || y - ry > 1) continue;
                Quad(out, x - rx, y - ry, x + rx, y + ry, weight);
            }
    }
    return out;
}

engine::Color SnowVeil(const SnowSettings& s, engine::Color tint) {
    // Only the tint's alpha counts. A multiplier of 10 gives 0.04, and 50 reaches the cap.
    const float veil = std::clamp(std::max(s.multiplier, 0.0f) * 0.004f, 0.0f, 0.2f) * tint.a;
    return {0.93f * veil, 0.96f * veil, veil, veil};
}
