#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/SpriteQuads.h"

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

    // This frame's quads, for a camera that sees `view` of the renderer's plane. A simple picture
    // is drawn only where it shows (by its texture's coverage), its opaque parts apart; renderers of
    // other shapes (the ground) supply their own quads and box.
    virtual void AppendQuads(SpriteQuads& out, const ViewRect& view) const;

    // How many of the picture's pixels one world unit of the drawing holds (along x), for drawing
    // the picture at the size it is seen.
    virtual float TexelsPerUnit() const;

    // True when the drawing is one opaque, upright rectangle (a backdrop that hides what lies
    // behind it), with its corners in world space.
    virtual bool OpaqueRect(Vector2& lo, Vector2& hi) const;

    // True when the drawing covers all of `view` below the height `top` (world units) with opaque
    // pixels (the ground's fill): what is drawn before it there is never seen.
    virtual bool HidesViewBelow(const ViewRect& view, float& top) const {
        (void)view, (void)top;
        return false;
    }

private:
    void LocalArea(Vector2& lo, Vector2& hi) const;
};

}  // namespace engine
