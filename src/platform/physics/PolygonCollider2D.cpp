/*
 * Stores the outline together with its convex pieces, split once when the points are set, and
 * hands the offset pieces to the collider's geometry; with no pieces it logs and adds nothing.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/core/Log.h"
#include "platform/physics/ConvexSplit.h"

namespace engine {

PolygonCollider2D::PolygonCollider2D() { SetPoints({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}); }

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    // Split before ShapeChanged, so that a rebuild it sets off reads the new pieces.
    pieces_ = SplitIntoConvexPieces(points_);
    ShapeChanged();
}

void PolygonCollider2D::Describe(ColliderGeometry& geometry) const {
    if (pieces_.empty()) {
        Log::Write("Polygon collider on '" + gameObject().name() + "' has no usable outline (flat or self-crossing)");
        return;
    }
    Vector2 o = offset();
    for (const auto& piece : pieces_) {
        std::vector<Vector2> moved;
        for (Vector2 p : piece) moved.push_back(p + o);
        geometry.polygons.push_back(std::move(moved));
    }
}

}  // namespace engine
