#include "level/TerrainProfile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using engine::Vector2;

namespace {
constexpr float kStep = 1.0f;  // metres between sampled points on curved pieces
constexpr float kWallHeight = 12.0f;

float Number(const nlohmann::json& piece, const char* key, size_t index) {
    if (!piece.contains(key) || !piece[key].is_number())
        throw std::invalid_argument("terrain piece " + std::to_string(index) + " needs a number \"" + key + "\"");
    return piece[key].get<float>();
}
}  // namespace

TerrainProfile BuildTerrainProfile(const nlohmann::json& pieces, float startX) {
    if (!pieces.is_array() || pieces.empty()) throw std::invalid_argument("terrain: expected a list of pieces");
    TerrainProfile t;
    float x = startX, y = 0;
    t.points = {{x, kWallHeight}, {x, y}};
    auto add = [&](float nx, float ny) {
        x = nx;
        y = ny;
        t.points.push_back({x, y});
    };
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto& p = pieces[i];
        if (!p.is_object()) throw std::invalid_argument("terrain piece " + std::to_string(i) + " is not an object");
        if (p.contains("flat")) {
            add(x + Number(p, "flat", i), y);
        } else if (p.contains("hills")) {
            float length = Number(p, "hills", i), height = Number(p, "height", i), wave = Number(p, "wavelength", i);
            if (wave <= 0 || length <= 0) throw std::invalid_argument("terrain piece " + std::to_string(i) + ": hills need a positive length and wavelength");
            float x0 = x, y0 = y;
            int n = static_cast<int>(std::ceil(length / kStep));
            for (int k = 1; k <= n; ++k) {
                float d = length * static_cast<float>(k) / static_cast<float>(n);
                add(x0 + d, y0 + height * 0.5f * (1 - std::cos(2 * static_cast<float>(M_PI) * d / wave)));
            }
        } else if (p.contains("slope")) {
            add(x + Number(p, "slope", i), y + Number(p, "rise", i));
        } else if (p.contains("ramp")) {
            float length = Number(p, "ramp", i), height = Number(p, "height", i);
            float base = y;
            add(x + length, base + height);
            add(x + 0.6f, base);
        } else if (p.contains("drop")) {
            add(x + 0.2f, y - Number(p, "drop", i));
        } else {
            throw std::invalid_argument("terrain piece " + std::to_string(i) + " is none of flat, hills, slope, ramp, drop");
        }
    }
    t.endX = x;
    t.points.push_back({x, y + kWallHeight});
    return t;
}

std::optional<float> TerrainProfile::SurfaceAt(float x) const {
    std::optional<float> height;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vector2 a = points[i], b = points[i + 1];
        if (x < a.x || x > b.x) continue;
        float y = b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : std::max(a.y, b.y);
        height = height ? std::max(*height, y) : y;
    }
    return height;
}
