#pragma once
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

namespace engine {

class Sprite;

enum class SpriteDrawMode {
    Simple,  // the picture once
    Tiled,   // the picture repeated side by side over `size` (ground strips, long backdrops)
};

// Draws a sprite at its object's transform. Drawn in order of sortingOrder, then from far to near
// (larger z first), then in order of creation; a missing sprite draws nothing.
class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color{1, 1, 1, 1};  // multiplies the picture; alpha fades it
    int sortingOrder = 0;
    bool flipX = false;  // mirrored about the pivot
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};  // Tiled: the area covered, in world units before the transform's scale,
                         // placed by the sprite's pivot; tiles start at its bottom-left corner

    // The drawn picture's box in world space (a point at the object's position without a sprite).
    virtual Bounds bounds() const;
    // The four corners in world space: bottom-left, bottom-right, top-right, top-left of the
    // picture (of the whole tiled area when tiled).
    void WorldCorners(Vector3 corners[4]) const;

    // Every quad to draw: world corners in the order above and the texture coordinates of its
    // bottom-left (u0, v0) and top-right (u1, v1) corners.
    using QuadVisitor = std::function<void(const Vector3 corners[4], float u0, float v0, float u1, float v1)>;
    // Renderers of other shapes (the ground) supply their own quads and box.
    virtual void ForEachQuad(const QuadVisitor& visit) const;

private:
    void LocalArea(Vector2& lo, Vector2& hi) const;
};

}  // namespace engine
