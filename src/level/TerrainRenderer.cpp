#include "level/TerrainRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

using namespace engine;

void TerrainRenderer::Awake() {
    line_.clear();
    if (auto* edge = GetComponent<EdgeCollider2D>())
        for (Vector2 p : edge->points()) {
            Vector3 w = transform().TransformPoint({p.x, p.y, 0});
            // Walls are for the truck, not for drawing.
            if (!line_.empty() && std::fabs(w.x - line_.back().x) < 0.05f) {
                if (line_.size() == 1 || w.y < line_.back().y) line_.back() = {w.x, w.y};
                continue;
            }
            line_.push_back({w.x, w.y});
        }
    float lowest = 0;
    for (auto p : line_) lowest = std::min(lowest, p.y);
    bottom_ = lowest - depth;
    made_ = false;
    // The pictures repeat across the whole ground.
    if (sprite && sprite->texture()) sprite->texture()->SetRepeat(true);
}

Bounds TerrainRenderer::bounds() const {
    if (line_.empty()) return {transform().position(), {}};
    Vector2 lo = line_.front(), hi = line_.front();
    for (auto p : line_) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    lo.y = part == Part::Fill ? bottom_ : lo.y - 2 * edgeBelow;
    hi.y += 2 * edgeAbove;
    float z = transform().position().z;
    return Bounds::FromMinMax({lo.x, lo.y, z}, {hi.x, hi.y, z});
}

void TerrainRenderer::MakePieces() const {
    made_ = true;
    madeSprite_ = sprite.get();
    madeColor_ = color;
    pieces_.clear();
    if (!sprite) return;
    Vertex colour;
    PremultipliedBytes(color, colour);
    const Vector2 tile = sprite->size();  // metres one picture covers
    const float z = transform().position().z;
    pieces_ = part == Part::Fill ? BuildTerrainFill(line_, bottom_, tile, z, colour)
                                 : BuildTerrainEdge(line_, edgeAbove, edgeBelow, tile, z, colour);
}

float TerrainRenderer::TexelsPerUnit() const { return sprite ? sprite->pixelsPerUnit() : 0; }

void TerrainRenderer::AppendQuads(SpriteQuads& out, const ViewRect& view) const {
    if (!sprite || !sprite->texture()) return;
    if (!made_ || madeSprite_ != sprite.get() || !(madeColor_ == color)) MakePieces();
    const TextureCoverage& coverage = sprite->texture()->coverage();
    const bool opaque = coverage.known() && coverage.opaque && color.a >= 1;
    std::vector<Vertex>& into = opaque ? out.opaque : out.blended;
    for (const TerrainPiece& piece : pieces_)
        if (view.Overlaps(piece.lo, piece.hi)) into.insert(into.end(), piece.corners.begin(), piece.corners.end());
}

bool TerrainRenderer::HidesViewBelow(const ViewRect& view, float& top) const {
    if (part != Part::Fill || !sprite || !sprite->texture() || line_.size() < 2) return false;
    const TextureCoverage& coverage = sprite->texture()->coverage();
    if (!coverage.known() || !coverage.opaque || color.a < 1) return false;
    // The fill lies under the whole line down to its bottom: it must span the view's width and
    // reach below it. Then its lowest height across the view is the top of what it hides.
    if (line_.front().x > view.min.x || line_.back().x < view.max.x || bottom_ > view.min.y) return false;
    top = view.max.y;
    for (size_t i = 0; i + 1 < line_.size(); ++i) {
        const Vector2 a = line_[i], b = line_[i + 1];
        if (b.x <= a.x) return false;  // a line that turns back may leave holes
        if (b.x < view.min.x || a.x > view.max.x) continue;
        // A straight piece is lowest at one end of the part of it in view.
        auto y = [&](float x) { return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); };
        top = std::min({top, y(std::max(a.x, view.min.x)), y(std::min(b.x, view.max.x))});
    }
    return top > view.min.y;
}
