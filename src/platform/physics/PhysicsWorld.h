#pragma once
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"

namespace engine {

class World;
namespace detail {
struct PhysicsState;
}

// The 2D physics of a world (Box2D inside). Steps the simulation at the fixed step, keeps bodies and
// transforms in agreement and delivers contact callbacks after each step.
//
// Before a step, a body whose object was moved by code (its world pose differs from the one last
// written) is teleported there, keeping its velocity, and woken with whatever rests on it. After the
// step, dynamic and kinematic bodies write their pose to their transforms, parents before children.
//
// Create it after its World and destroy it before the World. Physics components already enabled
// join it when it is created; those that outlive it simply stop simulating.
class PhysicsWorld : public WorldSystem {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    World& world() const { return world_; }
    Vector2 gravity() const;
    void SetGravity(Vector2 gravity);  // wakes every body so resting ones feel it

    void PhysicsStep(float dt) override;
    void AfterPhysicsStep() override;

    // Diagnostics: Box2D bodies and joints alive, touching collider pairs.
    int bodyCount() const;
    int jointCount() const;
    int touchingPairCount() const;

    // For the physics components only.
    detail::PhysicsState& state() { return *state_; }

private:
    void JoinExistingComponents();

    World& world_;
    std::unique_ptr<detail::PhysicsState> state_;
};

}  // namespace engine
