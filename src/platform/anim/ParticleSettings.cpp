/*
 * Draws the random starting values of particles and evaluates their curves over life. Sample gives
 * a birth place and direction in emitter space, Pick a colour, and Evaluate a multiplier for a
 * given age.
 */
#include "platform/anim/ParticleSettings.h"

#include <cmath>

namespace engine {
namespace {
Vector2 Heading(float degrees) {
    float r = degrees * Mathf::Deg2Rad;
    return {std::cos(r), std::sin(r)};
}
}  // namespace

Color ColorRange::Pick(RandomStream& random) const {
    if (colors.empty()) return {1, 1, 1, 1};
    // The upper bound is exclusive, so the index stays within the list.
    if (mode == Mode::OneOf) return colors[static_cast<size_t>(random.Range(0, static_cast<int>(colors.size())))];
    if (colors.size() == 1) return colors.front();
    return Mathf::Lerp(colors[0], colors[1], random.value());
}

template <class V>
V OverLifetime<V>::Evaluate(float t, V none) const {
    // Outside the keys the nearest end value holds. With keys (0, 1), (0.5, 2), (1, 0), t = 0.75
    // lies halfway between the last two and gives 1.
    if (keys.empty()) return none;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        const auto& [t1, v1] = keys[i];
        if (t <= t1) {
            const auto& [t0, v0] = keys[i - 1];
            return Mathf::Lerp(v0, v1, t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f);
        }
    }
    return keys.back().second;
}
// The template's body is visible only here, so another value type needs its own line.
template struct OverLifetime<float>;
template struct OverLifetime<Color>;

void EmitterShape::Sample(RandomStream& random, Vector2& position, Vector2& direction) const {
    // Angle 90 with spread 30 draws between 75 and 105 degrees.
    auto aimed = [&] { return Heading(angle + random.Range(-spread * 0.5f, spread * 0.5f)); };
    position = offset;
    switch (type) {
        case EmitterShapeType::Point:
            direction = Heading(random.Range(0.0f, 360.0f));
            break;
        case EmitterShapeType::Cone:
            direction = aimed();
            break;
        case EmitterShapeType::Box:
            position += Vector2{random.Range(-size.x * 0.5f, size.x * 0.5f), random.Range(-size.y * 0.5f, size.y * 0.5f)};
            direction = aimed();
            break;
        case EmitterShapeType::Circle: {
            Vector2 out = Heading(random.Range(0.0f, 360.0f));
            // sqrt spreads births evenly over the disc instead of crowding the centre.
            float r = edge ? radius : radius * std::sqrt(random.value());
            position += out * r;
            direction = radial ? out : aimed();
            break;
        }
    }
}

}  // namespace engine
