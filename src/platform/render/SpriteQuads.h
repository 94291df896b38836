#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawCall.h"

namespace engine {

// What a sprite renderer draws in one frame: quads of four corners each in world space
// (bottom-left, bottom-right, top-right, top-left), those over fully opaque parts of the picture
// apart, since they need no blending.
struct SpriteQuads {
    std::vector<Vertex> opaque;
    std::vector<Vertex> blended;

    void clear() {
        opaque.clear();
        blended.clear();
    }
    bool empty() const { return opaque.empty() && blended.empty(); }
};

// The part of a plane a camera sees, for renderers that keep pieces of their drawing in the world
// and send only those in view.
struct ViewRect {
    Vector2 min, max;
    bool Overlaps(Vector2 lo, Vector2 hi) const { return !(hi.x < min.x || lo.x > max.x || hi.y < min.y || lo.y > max.y); }
};

// A colour as vertex bytes, premultiplied by its alpha like the textures.
void PremultipliedBytes(Color c, Vertex& v);

}  // namespace engine
