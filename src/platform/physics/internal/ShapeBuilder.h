#pragma once
#include <box2d/box2d.h>

#include <functional>
#include <string>

#include "platform/physics/ColliderGeometry.h"

namespace engine {
class Transform;
}

namespace engine::detail {

// Turns a collider's geometry into Box2D shapes in its body's frame: through the collider object's
// transform (scale, rotation, placement) into the world, then into the frame of the body's object.
// Pieces Box2D would reject (too small, flat, too many corners) are logged and left out.
void BuildShapes(const ColliderGeometry& geometry, const Transform& collider, const Transform& body,
                 const std::string& owner, const std::function<void(const b2Shape&)>& emit);

}  // namespace engine::detail
