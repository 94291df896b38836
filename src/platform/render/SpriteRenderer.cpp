#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Sprite.h"

namespace engine {
namespace {
// A tiled area that would need more quads than this is drawn with larger tiles instead of
// stalling the frame (a content mistake such as a tiny picture over a whole level).
constexpr int kMaxTiles = 4096;
}  // namespace

void SpriteRenderer::LocalArea(Vector2& lo, Vector2& hi) const {
    if (!sprite) {
        lo = hi = {};
        return;
    }
    if (drawMode == SpriteDrawMode::Tiled) {
        Vector2 pivot = sprite->pivot();
        lo = {-pivot.x * size.x, -pivot.y * size.y};
        hi = lo + size;
    } else {
        lo = sprite->localMin();
        hi = sprite->localMax();
    }
}

void SpriteRenderer::ForEachQuad(const QuadVisitor& visit) const {
    if (!sprite) return;
    // The transform is affine: the origin and two axis steps place every point.
    const Transform& t = transform();
    Vector3 origin = t.TransformPoint({0, 0, 0});
    Vector3 ax = t.TransformPoint({1, 0, 0}) - origin;
    Vector3 ay = t.TransformPoint({0, 1, 0}) - origin;
    // A flip mirrors the picture about the pivot; the corners stay the picture's own corners.
    auto at = [&](float x, float y) { return origin + ax * (flipX ? -x : x) + ay * (flipY ? -y : y); };
    auto emit = [&](Vector2 lo, Vector2 hi, float u0, float v0, float u1, float v1) {
        const Vector3 corners[4] = {at(lo.x, lo.y), at(hi.x, lo.y), at(hi.x, hi.y), at(lo.x, hi.y)};
        visit(corners, u0, v0, u1, v1);
    };

    float u0, v0, u1, v1;
    sprite->TexCoords(u0, v0, u1, v1);
    Vector2 lo, hi;
    LocalArea(lo, hi);
    if (drawMode == SpriteDrawMode::Simple) {
        emit(lo, hi, u0, v0, u1, v1);
        return;
    }
    Vector2 tile = sprite->size();
    if (tile.x <= 0 || tile.y <= 0 || size.x <= 0 || size.y <= 0) return;
    float columns = std::ceil(size.x / tile.x), rows = std::ceil(size.y / tile.y);
    if (columns * rows > kMaxTiles) {
        float grow = std::sqrt(columns * rows / kMaxTiles);
        tile = tile * grow;
    }
    for (float y = lo.y; y < hi.y - 1e-5f; y += tile.y) {
        float y1 = std::min(y + tile.y, hi.y);
        float tv1 = v0 + (v1 - v0) * (y1 - y) / tile.y;  // the last row is cut, not squeezed
        for (float x = lo.x; x < hi.x - 1e-5f; x += tile.x) {
            float x1 = std::min(x + tile.x, hi.x);
            float tu1 = u0 + (u1 - u0) * (x1 - x) / tile.x;
            emit({x, y}, {x1, y1}, u0, v0, tu1, tv1);
        }
    }
}

void SpriteRenderer::WorldCorners(Vector3 corners[4]) const {
    Vector2 lo, hi;
    LocalArea(lo, hi);
    const Transform& t = transform();
    Vector3 origin = t.TransformPoint({0, 0, 0});
    Vector3 ax = t.TransformPoint({1, 0, 0}) - origin;
    Vector3 ay = t.TransformPoint({0, 1, 0}) - origin;
    auto at = [&](float x, float y) { return origin + ax * (flipX ? -x : x) + ay * (flipY ? -y : y); };
    corners[0] = at(lo.x, lo.y);
    corners[1] = at(hi.x, lo.y);
    corners[2] = at(hi.x, hi.y);
    corners[3] = at(lo.x, hi.y);
}

Bounds SpriteRenderer::bounds() const {
    Vector3 c[4];
    WorldCorners(c);
    Vector3 lo = c[0], hi = c[0];
    for (const Vector3& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return Bounds::FromMinMax(lo, hi);
}

}  // namespace engine
