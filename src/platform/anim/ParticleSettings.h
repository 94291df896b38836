#pragma once
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/RandomStream.h"

namespace engine {

// A value drawn anew for every particle, uniformly between min and max (both included).
struct FloatRange {
    float min = 0, max = 0;
    float Pick(RandomStream& random) const { return min == max ? min : random.Range(min, max); }
    float largest() const { return std::max(min, max); }
};

// A particle's starting colour: one colour, a blend drawn between two, or one of a list.
struct ColorRange {
    enum class Mode { Between, OneOf };
    Mode mode = Mode::Between;
    std::vector<Color> colors{{1, 1, 1, 1}};  // Between: min and max (one colour: both)
    Color Pick(RandomStream& random) const;
};

// A multiplier over a particle's life, keyed at fractions of it (0 born, 1 gone) and blended
// linearly between keys; no keys is 1 throughout.
template <class V>
struct OverLifetime {
    std::vector<std::pair<float, V>> keys;  // by fraction, ascending
    V Evaluate(float t, V none) const;
};
using SizeOverLifetime = OverLifetime<float>;
using ColorOverLifetime = OverLifetime<Color>;

// Where particles are born and which way they fly, in the emitter's own space. Directions are
// degrees from +x counter-clockwise (90 is up); a spread of S gives angle ± S/2.
enum class EmitterShapeType {
    Point,   // from the centre, every way around
    Cone,    // from the centre, angle ± spread / 2
    Box,     // anywhere in a box of `size`, angle ± spread / 2
    Circle,  // anywhere in a circle of `radius` (`edge`: on its rim), outward from the centre
             // unless `radial` is off, then angle ± spread / 2
};

struct EmitterShape {
    EmitterShapeType type = EmitterShapeType::Cone;
    Vector2 offset{};       // of the shape's centre
    float angle = 90;       // degrees
    float spread = 30;      // degrees, 0..360
    Vector2 size{1, 1};     // Box
    float radius = 1;       // Circle
    bool edge = false;      // Circle
    bool radial = true;     // Circle

    // A birth place and a unit direction.
    void Sample(RandomStream& random, Vector2& position, Vector2& direction) const;
};

// `count` particles at `time` seconds into each cycle of the emitter, then again every
// `interval` seconds for `cycles` times in all (0: for as long as the emitter runs).
struct ParticleBurst {
    float time = 0;
    int minCount = 30, maxCount = 30;
    int cycles = 1;
    float interval = 1;
};

struct Particle {
    Vector2 position;  // world or emitter space, as the emitter simulates
    Vector2 velocity;
    float z = 0;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0;         // degrees
    float angularVelocity = 0;  // degrees per second
    Color color;
};

}  // namespace engine
