#pragma once
#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

// An open chain of edges for terrain, smooth for wheels rolling over its corners. It is one-sided:
// solid on the left of the points' direction, so points running left to right make ground that holds
// from above. Points closer than a few millimetres are merged.
class EdgeCollider2D : public Collider2D {
public:
    EdgeCollider2D();
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

protected:
    void Describe(ColliderGeometry& geometry) const override;

private:
    std::vector<Vector2> points_;
};

}  // namespace engine
