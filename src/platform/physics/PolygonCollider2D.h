#pragma once
#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

// A simple polygon (convex or not, either winding). Concave outlines and outlines of more than eight
// corners are split into convex pieces; a self-crossing outline is logged and left out.
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D();
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

protected:
    void Describe(ColliderGeometry& geometry) const override;

private:
    std::vector<Vector2> points_;
    std::vector<std::vector<Vector2>> pieces_;
};

}  // namespace engine
