#pragma once
#include "platform/core/Component.h"

namespace engine {
class CircleCollider2D;
class Rigidbody2D;
}  // namespace engine

// Remember the wheel's collider and body (and the chassis' body) for tuning work; nothing reads
// them yet.
class WheelFrictionController : public engine::Component {
public:
    void Awake() override;
    engine::Ref<engine::CircleCollider2D> wheelCollider;
    engine::Ref<engine::Rigidbody2D> wheelBody;
    float tempVelocity = 0;
};

class CarDragController : public engine::Component {
public:
    void Awake() override;
    engine::Ref<engine::Rigidbody2D> carBody;
};
