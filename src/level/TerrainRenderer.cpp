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
    lo.y = part == Part::Fill ? bottom_ : lo.y - edgeBelow;
    hi.y += edgeAbove;
    float z = transform().position().z;
    return Bounds::FromMinMax({lo.x, lo.y, z}, {hi.x, hi.y, z});
}

void TerrainRenderer::ForEachQuad(const QuadVisitor& visit) const {
    if (!sprite || line_.size() < 2) return;
    const Vector2 tile = sprite->size();  // metres one picture covers
    if (tile.x <= 0 || tile.y <= 0) return;
    const float z = transform().position().z;
    float along = 0;  // distance along the line, for the strip's picture
    for (size_t i = 0; i + 1 < line_.size(); ++i) {
        Vector2 a = line_[i], b = line_[i + 1];
        Vector3 corners[4];
        if (part == Part::Fill) {
            corners[0] = {a.x, bottom_, z};
            corners[1] = {b.x, bottom_, z};
            corners[2] = {b.x, b.y, z};
            corners[3] = {a.x, a.y, z};
            // Texture coordinates follow the world, so neighbouring columns join seamlessly.
            visit(corners, a.x / tile.x, bottom_ / tile.y, b.x / tile.x, std::max(a.y, b.y) / tile.y);
        } else {
            Vector2 d = b - a;
            float length = d.magnitude();
            if (length < 1e-4f) continue;
            Vector2 n{-d.y / length, d.x / length};
            corners[0] = {a.x - n.x * edgeBelow, a.y - n.y * edgeBelow, z};
            corners[1] = {b.x - n.x * edgeBelow, b.y - n.y * edgeBelow, z};
            corners[2] = {b.x + n.x * edgeAbove, b.y + n.y * edgeAbove, z};
            corners[3] = {a.x + n.x * edgeAbove, a.y + n.y * edgeAbove, z};
            visit(corners, along / tile.x, 0, (along + length) / tile.x, 1);
            along += length;
        }
    }
}
