#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/physics/BodyLink.h"
#include "platform/physics/internal/ContactTracker.h"

namespace engine {
class Collider2D;
class ConstantForce2D;
class Rigidbody2D;
class WheelJoint2D;
class World;
}  // namespace engine

namespace engine::detail {

// Box2D tells us about joints and fixtures it removes along with a body, so nothing keeps a pointer
// to them. Our own code removes them first; this is the safety net.
class DestructionWatch final : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
};

// Everything behind PhysicsWorld; reached by the physics components.
struct PhysicsState {
    explicit PhysicsState(World& w);
    ~PhysicsState();

    World& world;
    b2World b2world;
    b2Body* ground = nullptr;  // fixed point for joints without a connected body
    ContactTracker contacts;
    DestructionWatch destruction;

    std::vector<BodyLink*> links;  // every body whose pose is synced with a transform
    // The links were put parents first when LiveChanges last counted linksOrderedAt (parents only
    // change with that count), and none has joined since.
    bool linksOrdered = false;
    uint64_t linksOrderedAt = 0;
    std::vector<Rigidbody2D*> rigidbodies;
    std::vector<Collider2D*> colliders;
    std::vector<WheelJoint2D*> joints;
    std::vector<ConstantForce2D*> constantForces;
    std::vector<Rigidbody2D*> pendingPushes;  // pushes asked for before their body existed

    void AddLink(BodyLink& link);
    void RemoveLink(BodyLink& link);
};

// Pose sync between a body and its transform.
void RecordPose(BodyLink& link);
bool PoseChangedByCode(const BodyLink& link);
void TeleportToTransform(BodyLink& link);
void WritePoseToTransform(BodyLink& link);

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == item) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

}  // namespace engine::detail
