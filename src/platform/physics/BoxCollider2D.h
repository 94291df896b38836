#pragma once
#include "platform/physics/Collider2D.h"

namespace engine {

// A rectangle centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);

protected:
    void Describe(ColliderGeometry& geometry) const override;

private:
    Vector2 size_{1, 1};
};

}  // namespace engine
