#include "zones/effects/WeatherNoise.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/services/Resources.h"

namespace {

// A well-mixed 32-bit value for a lattice point; the same inputs always give the same value.
uint32_t Mix(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float Random01(uint32_t x, uint32_t y, uint32_t seed) { return static_cast<float>(Mix(x, y, seed) >> 8) / 16777216.0f; }

float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Value noise on a lattice of `cells` × `cells` over the tile; lattice points wrap, so the tile does.
float ValueNoise(float u, float v, int cells, uint32_t seed) {
    float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = Fade(x - static_cast<float>(x0)), fy = Fade(y - static_cast<float>(y0));
    auto at = [&](int ix, int iy) {
        return Random01(static_cast<uint32_t>((ix % cells + cells) % cells), static_cast<uint32_t>((iy % cells + cells) % cells), seed);
    };
    float bottom = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    float top = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return bottom + (top - bottom) * fy;
}

// Octaves of value noise, each twice as fine and half as strong as the one before.
float Clouds(float u, float v, int cells, int octaves, uint32_t seed) {
    float sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += ValueNoise(u, v, cells << o, seed + static_cast<uint32_t>(o) * 101u) * weight;
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

// Stretches a channel to the full 0..1 range, so the shaders' thresholds mean the same on any seed.
void Normalise(std::vector<float>& values) {
    auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    float low = *lo, range = std::max(*hi - *lo, 1e-6f);
    for (float& v : values) v = (v - low) / range;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

engine::Picture WeatherNoise::Make(int size, uint32_t seed) {
    engine::Picture picture;
    picture.width = picture.height = size;
    size_t count = static_cast<size_t>(size) * static_cast<size_t>(size);
    std::vector<float> large(count), fine(count);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(size), v = static_cast<float>(y) / static_cast<float>(size);
            size_t i = static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x);
            large[i] = Clouds(u, v, 4, 5, seed * 7919u + 1u);
            fine[i] = Clouds(u, v, 8, 4, seed * 7919u + 2u);
        }
    Normalise(large);
    Normalise(fine);
    picture.rgba.resize(count * 4);
    for (size_t i = 0; i < count; ++i) {
        uint32_t x = static_cast<uint32_t>(i % static_cast<size_t>(size)), y = static_cast<uint32_t>(i / static_cast<size_t>(size));
        picture.rgba[i * 4 + 0] = Byte(large[i]);
        picture.rgba[i * 4 + 1] = Byte(fine[i]);
        picture.rgba[i * 4 + 2] = Byte(Random01(x, y, seed * 7919u + 3u));
        picture.rgba[i * 4 + 3] = 255;
    }
    return picture;
}

std::shared_ptr<engine::Texture> WeatherNoise::Load(const std::string& path) {
    auto texture = engine::Resources::Load<engine::Texture>(path);
    if (texture) {
        texture->SetRepeat(true);
        // The passes stretch the noise over the screen: it is seen at its own size or larger, so
        // the GPU needs no smaller levels of it (and samples it faster without).
        texture->DrawnAt(1);
    }
    return texture;
}
