/*
 * Runs the simulation behind the physics components and passes poses both ways between Box2D
 * bodies and transforms. Each step takes edits made by code into the bodies, applies queued pushes
 * and constant forces, lets Box2D solve, then writes the results back. The lists of links, joints
 * and forces and the contact tracker sit in one shared PhysicsState, which components join and
 * leave. AfterPhysicsStep must follow PhysicsStep, since it hands out the contact events that step
 * gathered.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/LiveChanges.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ConstantForce2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/physics/internal/Box2DConvert.h"
#include "platform/physics/internal/PhysicsState.h"

namespace engine {
namespace {

// True if either axis is frozen. Asking for FreezePosition (3) would need both bits: with only X
// frozen, 1 & 3 is 1, not 3, and the test would fail.
bool FreezesPosition(const Rigidbody2D& body) {
    auto c = body.constraints();
    return HasFlag(c, RigidbodyConstraints2D::FreezePositionX) || HasFlag(c, RigidbodyConstraints2D::FreezePositionY);
}

// Parents first, so a child body's pose is written relative to where its parent now is.
void OrderByDepth(std::vector<detail::BodyLink*>& links) {
    // Depth counts every ancestor, with or without a body, so a child is always deeper than its
    // parent.
    bool nested = false;
    for (detail::BodyLink* link : links) {
        int depth = 0;
        for (const Transform* t = link->transform->parent(); t; t = t->parent()) ++depth;
        link->depth = depth;
        nested |= depth > 0;
    }
    if (!nested) return;
    auto shallower = [](const detail::BodyLink* a, const detail::BodyLink* b) { return a->depth < b->depth; };
    // Depths 0, 2, 1 become 0, 1, 2; the stable sort leaves links of equal depth in their order.
    if (!std::is_sorted(links.begin(), links.end(), shallower)) std::stable_sort(links.begin(), links.end(), shallower);
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world), state_(std::make_unique<detail::PhysicsState>(world)) {
    world_.AddSystem(*this);
    JoinExistingComponents();
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemoveSystem(*this);
    auto& s = *state_;
    s.contacts.Clear();
    // Components may outlive the simulation: they drop their Box2D pointers and keep their settings.
    for (WheelJoint2D* j : std::vector(s.joints)) j->ForgetPhysics();
    // Looping over copies keeps the iteration valid even if ForgetPhysics takes the component out
    // of the list.
    for (Collider2D* c : std::vector(s.colliders)) c->ForgetPhysics();
    for (Rigidbody2D* r : std::vector(s.rigidbodies)) r->ForgetPhysics();
    for (ConstantForce2D* f : s.constantForces) f->physics_ = nullptr;
    state_.reset();
}

// Bodies come first so that colliders find theirs, and joints last, after both.
void PhysicsWorld::JoinExistingComponents() {
    auto live = [](const Component& c) { return c.awoken() && !c.destroyPending() && c.isActiveAndEnabled(); };
    // A copy of the list, so joining components cannot upset the loops.
    const auto components = world_.allComponents();
    for (const auto& c : components)
        if (auto* body = dynamic_cast<Rigidbody2D*>(c.get()); body && live(*body)) body->EnsureBody(*this);
    for (const auto& c : components)
        if (auto* collider = dynamic_cast<Collider2D*>(c.get()); collider && live(*collider)) collider->Attach();
    for (const auto& c : components) {
        if (!live(*c)) continue;
        if (auto* joint = dynamic_cast<WheelJoint2D*>(c.get())) joint->OnEnable();
        if (auto* force = dynamic_cast<ConstantForce2D*>(c.get())) force->OnEnable();
    }
}

Vector2 PhysicsWorld::gravity() const { return detail::FromB2(state_->b2world.GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 gravity) {
    state_->b2world.SetGravity(detail::ToB2(detail::Finite(gravity)));
    // A sleeping body is not integrated, so it would hang where it rests under the old gravity.
    for (b2Body* b = state_->b2world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

void PhysicsWorld::PhysicsStep(float dt) {
    auto& s = *state_;

    // Joints are made here, once both bodies carry their colliders and masses.
    for (size_t i = 0; i < s.joints.size(); ++i)
        if (WheelJoint2D* j = s.joints[i]; j->wanted_ && !j->joint_) j->TryCreate();
    // The list is emptied before the loop, so a push queued meanwhile waits for the next step.
    for (Rigidbody2D* body : std::exchange(s.pendingPushes, {})) body->ApplyPendingPushes();

    // Sorting is redone only when the flag was cleared or the live-change count has moved since
    // the last sort.
    if (!s.linksOrdered || s.linksOrderedAt != LiveChanges::Count()) {
        OrderByDepth(s.links);
        s.linksOrdered = true;
        s.linksOrderedAt = LiveChanges::Count();
    }
    for (detail::BodyLink* link : s.links) {
        b2Body* b = link->body;
        if (!b->IsEnabled()) continue;
        if (detail::PoseChangedByCode(*link)) detail::TeleportToTransform(*link);
        // Read after the teleport, which may wake the body.
        link->awakeBeforeStep = b->IsAwake();
        if (link->rigidbody && FreezesPosition(*link->rigidbody)) {
            auto c = link->rigidbody->constraints();
            // Also taken after the teleport, so code can still move a frozen body: put at x = 5
            // and pushed to 5.02 by the solver, it returns to 5.
            link->frozenPosition = detail::FromB2(b->GetPosition());
            b2Vec2 v = b->GetLinearVelocity();
            if (HasFlag(c, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
            if (HasFlag(c, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
            b->SetLinearVelocity(v);
        }
    }

    // Box2D clears forces after a step, so they are given anew each time.
    for (ConstantForce2D* f : s.constantForces) {
        Rigidbody2D* body = f->GetComponent<Rigidbody2D>();
        if (!body || !body->link_.body) continue;
        b2Body* b = body->link_.body;
        // Turns the force with the body: at 90 degrees, (1, 0) pushes along (0, 1).
        b2Vec2 relative = b2Mul(b->GetTransform().q, detail::ToB2(f->relativeForce));
        b->ApplyForceToCenter(detail::ToB2(detail::Finite(f->force)) + relative, true);
        if (f->torque != 0) b->ApplyTorque(detail::Finite(f->torque), true);
    }

    s.b2world.Step(dt, kVelocityIterations, kPositionIterations);

    for (detail::BodyLink* link : s.links) {
        b2Body* b = link->body;
        // Static bodies and colliders without a rigidbody follow their transforms and never drive
        // them.
        if (!link->rigidbody || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        if (FreezesPosition(*link->rigidbody)) {
            auto c = link->rigidbody->constraints();
            b2Vec2 p = b->GetPosition();
            b2Vec2 v = b->GetLinearVelocity();
            if (HasFlag(c, RigidbodyConstraints2D::FreezePositionX)) p.x = link->frozenPosition.x, v.x = 0;
            if (HasFlag(c, RigidbodyConstraints2D::FreezePositionY)) p.y = link->frozenPosition.y, v.y = 0;
            if (p != b->GetPosition()) b->SetTransform(p, b->GetAngle());
            b->SetLinearVelocity(v);
        }
        // A body that fell asleep during the step still has its last movement to write; one asleep
        // before and after has not moved.
        if (link->awakeBeforeStep || b->IsAwake()) detail::WritePoseToTransform(*link);
    }
}

void PhysicsWorld::AfterPhysicsStep() { state_->contacts.DeliverStepEvents(); }

int PhysicsWorld::bodyCount() const { return state_->b2world.GetBodyCount() - 1; }  // less the ground anchor
int PhysicsWorld::jointCount() const { return state_->b2world.GetJointCount(); }
int PhysicsWorld::touchingPairCount() const { return state_->contacts.touchingPairCount(); }

}  // namespace engine
