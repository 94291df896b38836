#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace engine {
namespace {
// A tiled area that would need more quads than this is drawn with larger tiles instead of
// stalling the frame (a content mistake such as a tiny picture over a whole level).
constexpr int kMaxTiles = 4096;

// Places local points of a renderer in the world: the transform is affine, so its origin and two
// axis steps place every point. A flip mirrors the picture about the pivot.
struct Placement {
    Vector3 origin, ax, ay;
    bool flipX, flipY;
    Placement(const Transform& t, bool fx, bool fy) : flipX(fx), flipY(fy) {
        origin = t.TransformPoint({0, 0, 0});
        ax = t.TransformPoint({1, 0, 0}) - origin;
        ay = t.TransformPoint({0, 1, 0}) - origin;
    }
    // A flip negates the local coordinate before the axis steps are applied, so the pivot at 0,0
    // stays put. Corners keep their texture coordinates, which is what mirrors the picture; with
    // one flip their winding reverses too.
    Vector3 At(float x, float y) const { return origin + ax * (flipX ? -x : x) + ay * (flipY ? -y : y); }
    // True when the x step moves along world x only and the y step along world y only. A quarter
    // turn fails this as well, though its edges are still parallel to the axes.
    bool upright() const { return ax.y == 0 && ay.x == 0 && ax.z == 0 && ay.z == 0; }
};

void Emit(std::vector<Vertex>& out, const Placement& p, Vector2 lo, Vector2 hi, float u0, float v0, float u1, float v1,
          const Vertex& colour) {
    const Vector3 corners[4] = {p.At(lo.x, lo.y), p.At(hi.x, lo.y), p.At(hi.x, hi.y), p.At(lo.x, hi.y)};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i) {
        Vertex v = colour;
        v.x = corners[i].x, v.y = corners[i].y, v.z = corners[i].z;
        v.u = uv[i][0], v.v = uv[i][1];
        out.push_back(v);
    }
}
}  // namespace

// Without a sprite the area shrinks to the pivot point. When tiled, the pivot applies to the whole
// area: size 10 by 4 with a centred pivot gives -5,-2 to 5,2.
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

void SpriteRenderer::AppendQuads(SpriteQuads& out, const ViewRect&) const {
    if (!sprite || !sprite->texture()) return;
    const Texture& texture = *sprite->texture();
    const Placement place(transform(), flipX, flipY);
    Vertex colour;
    PremultipliedBytes(color, colour);
    const bool solidColour = colour.a == 255;
    const TextureCoverage& coverage = texture.coverage();

    float u0, v0, u1, v1;
    sprite->TexCoords(u0, v0, u1, v1);
    Vector2 lo, hi;
    LocalArea(lo, hi);
    if (drawMode == SpriteDrawMode::Simple) {
        // A turned picture is drawn whole: pieces whose corners meet along another piece's edge
        // would leave pixels between them uncovered once that edge is not along a row of pixels.
        if (!coverage.known() || coverage.opaque || !place.upright()) {
            Emit(solidColour && coverage.opaque ? out.opaque : out.blended, place, lo, hi, u0, v0, u1, v1, colour);
            return;
        }
        // Runs of cells along each row of the picture's cells: empty ones are left out, opaque ones
        // need no blending. Texture coordinates follow the cells, so the pieces meet exactly.
        const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
        const PixelRect rect = sprite->rect();
        const float cell = static_cast<float>(TextureCoverage::kCellSize);
        auto localX = [&](float px) { return lo.x + (hi.x - lo.x) * (px - rect.x) / rect.width; };
        auto localY = [&](float py) { return lo.y + (hi.y - lo.y) * (py - rect.y) / rect.height; };
        const int cy0 = std::max(0, static_cast<int>(rect.y / cell));
        const int cy1 = std::min(coverage.cellsY, static_cast<int>(std::ceil((rect.y + rect.height) / cell)));
        const int cx0 = std::max(0, static_cast<int>(rect.x / cell));
        const int cx1 = std::min(coverage.cellsX, static_cast<int>(std::ceil((rect.x + rect.width) / cell)));
        for (int cy = cy0; cy < cy1; ++cy) {
            const float py0 = std::max(cy * cell, rect.y), py1 = std::min((cy + 1) * cell, rect.y + rect.height);
            for (int cx = cx0; cx < cx1;) {
                const TextureCoverage::Cell kind = coverage.At(cx, cy);
                int end = cx + 1;
                while (end < cx1 && coverage.At(end, cy) == kind) ++end;
                if (kind != TextureCoverage::Empty) {
                    const float px0 = std::max(cx * cell, rect.x), px1 = std::min(end * cell, rect.x + rect.width);
                    const bool opaque = kind == TextureCoverage::Opaque && solidColour;
                    Emit(opaque ? out.opaque : out.blended, place, {localX(px0), localY(py0)}, {localX(px1), localY(py1)},
                         px0 / w, py0 / h, px1 / w, py1 / h, colour);
                }
                cx = end;
            }
        }
        return;
    }
    Vector2 tile = sprite->size();
    if (tile.x <= 0 || tile.y <= 0 || size.x <= 0 || size.y <= 0) return;
    float columns = std::ceil(size.x / tile.x), rows = std::ceil(size.y / tile.y);
    if (columns * rows > kMaxTiles) {
        float grow = std::sqrt(columns * rows / kMaxTiles);
        tile = tile * grow;
    }
    std::vector<Vertex>& into = solidColour && coverage.known() && coverage.opaque ? out.opaque : out.blended;
    for (float y = lo.y; y < hi.y - 1e-5f; y += tile.y) {
        float y1 = std::min(y + tile.y, hi.y);
        float tv1 = v0 + (v1 - v0) * (y1 - y) / tile.y;  // the last row is cut, not squeezed
        for (float x = lo.x; x < hi.x - 1e-5f; x += tile.x) {
            float x1 = std::min(x + tile.x, hi.x);
            float tu1 = u0 + (u1 - u0) * (x1 - x) / tile.x;
            Emit(into, place, {x, y}, {x1, y1}, u0, v0, tu1, tv1, colour);
        }
    }
}

// Measured along the x axis only: 100 pixels per unit on an object scaled by 2 gives 50. No sprite
// or a zero scale gives 0; flips do not change the length, so they are left out.
float SpriteRenderer::TexelsPerUnit() const {
    if (!sprite) return 0;
    const Placement place(transform(), false, false);
    const float scale = place.ax.magnitude();
    return scale > 0 ? sprite->pixelsPerUnit() / scale : 0;
}

// Succeeds only when every point of the rectangle is sure to be covered opaquely; on false, `lo`
// and `hi` are left as they were.
bool SpriteRenderer::OpaqueRect(Vector2& lo, Vector2& hi) const {
    if (!sprite || !sprite->texture() || color.a < 1) return false;
    const TextureCoverage& coverage = sprite->texture()->coverage();
    if (!coverage.known() || !coverage.opaque) return false;
    const Placement place(transform(), flipX, flipY);
    // The box around a rotated picture has corners the picture does not fill.
    if (!place.upright()) return false;
    Vector3 c[4];
    WorldCorners(c);
    // Opposite corners are enough for an upright area, but a flip or negative scale can swap them,
    // hence min and max.
    lo = {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y)};
    hi = {std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
    return true;
}

void SpriteRenderer::WorldCorners(Vector3 corners[4]) const {
    Vector2 lo, hi;
    LocalArea(lo, hi);
    const Placement place(transform(), flipX, flipY);
    corners[0] = place.At(lo.x, lo.y);
    corners[1] = place.At(hi.x, lo.y);
    corners[2] = place.At(hi.x, hi.y);
    corners[3] = place.At(lo.x, hi.y);
}

// The axis-aligned box around the four placed corners, so a rotated sprite gets a box larger than
// itself. Without a sprite it is a single point at the object's origin.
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
