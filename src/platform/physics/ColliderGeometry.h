#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace engine {

// The shape of a collider in its object's own space (offset included, scale not yet applied).
struct ColliderGeometry {
    struct Circle {
        Vector2 center;
        float radius = 0;
    };
    std::vector<Circle> circles;
    std::vector<std::vector<Vector2>> polygons;  // convex, at most 8 corners each, either winding
    std::vector<Vector2> chain;                  // open chain, solid on the left of its direction
};

}  // namespace engine
