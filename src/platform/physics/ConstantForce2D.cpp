/*
 * Keeps the component in the physics state's list while it is enabled, and takes it out on disable
 * or destruction so no dangling pointer stays there. Without a PhysicsWorld, the next enable tries
 * again.
 */
#include "platform/physics/ConstantForce2D.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsState.h"

namespace engine {

ConstantForce2D::~ConstantForce2D() {
    if (physics_) detail::EraseOne(physics_->state().constantForces, this);
}

void ConstantForce2D::OnEnable() {
    if (physics_) return;
    physics_ = world().GetSystem<PhysicsWorld>();
    if (physics_) physics_->state().constantForces.push_back(this);
}

void ConstantForce2D::OnDisable() {
    if (!physics_) return;
    detail::EraseOne(physics_->state().constantForces, this);
    physics_ = nullptr;
}

}  // namespace engine
