/*
 * Sets up the Box2D world, its listeners and ground body, keeps the pose links, and clears owners'
 * pointers when Box2D destroys joints or fixtures with their body.
 */
#include "platform/physics/internal/PhysicsState.h"

#include <algorithm>

#include "platform/physics/Collider2D.h"
#include "platform/physics/WheelJoint2D.h"

namespace engine::detail {

PhysicsState::PhysicsState(World& w) : world(w), b2world(b2Vec2(0.0f, -9.81f)) {
    b2world.SetContactListener(&contacts);
    b2world.SetDestructionListener(&destruction);
    // The default definition gives a static body at the origin, so its local coordinates are world
    // coordinates.
    b2BodyDef def;
    ground = b2world.CreateBody(&def);
}

PhysicsState::~PhysicsState() {
    // Both listeners are declared after b2world, so they are destroyed before it.
    b2world.SetContactListener(nullptr);
    b2world.SetDestructionListener(nullptr);
}

void PhysicsState::AddLink(BodyLink& link) {
    links.push_back(&link);
    linksOrdered = false;
}
// Erasing keeps the remaining links in order, so linksOrdered can stand.
void PhysicsState::RemoveLink(BodyLink& link) { EraseOne(links, &link); }

void DestructionWatch::SayGoodbye(b2Joint* joint) {
    if (auto* owner = reinterpret_cast<WheelJoint2D*>(joint->GetUserData().pointer)) owner->joint_ = nullptr;
}

void DestructionWatch::SayGoodbye(b2Fixture* fixture) {
    // Drops only this entry; the collider's other fixtures stay listed.
    if (auto* owner = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer)) std::erase(owner->fixtures_, fixture);
}

}  // namespace engine::detail
