#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class PhysicsWorld;

// Pushes the Rigidbody2D on its object at every physics step while enabled. The fields are read at
// each step, so they may be changed at any time.
class ConstantForce2D : public Component {
public:
    ~ConstantForce2D() override;

    Vector2 force{};          // world axes, newtons
    Vector2 relativeForce{};  // the body's own axes, newtons
    float torque = 0;         // newton metres, counter-clockwise positive

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine
