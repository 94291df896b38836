/*
 * Keeps the chain's points in the order given and hands them on shifted by the collider's offset,
 * reporting changes through ShapeChanged.
 */
#include "platform/physics/EdgeCollider2D.h"

namespace engine {

EdgeCollider2D::EdgeCollider2D() : points_{{-0.5f, 0}, {0.5f, 0}} {}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::Describe(ColliderGeometry& geometry) const {
    Vector2 o = offset();
    for (Vector2 p : points_) geometry.chain.push_back(p + o);
}

}  // namespace engine
