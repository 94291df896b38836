/*
 * Describes a single unscaled circle around the offset, and asks for a rebuild when the radius is
 * set.
 */
#include "platform/physics/CircleCollider2D.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::Describe(ColliderGeometry& geometry) const { geometry.circles.push_back({offset(), radius_}); }

}  // namespace engine
