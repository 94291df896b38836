#pragma once
#include "platform/physics/Collider2D.h"

namespace engine {

// A circle; scaled by the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void Describe(ColliderGeometry& geometry) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
