/*
 * Keeps a full width and height and describes them as four counter-clockwise corners, half the
 * size either side of the offset.
 */
#include "platform/physics/BoxCollider2D.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::Describe(ColliderGeometry& geometry) const {
    Vector2 h = size_ / 2, o = offset();
    geometry.polygons.push_back({{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}});
}

}  // namespace engine
