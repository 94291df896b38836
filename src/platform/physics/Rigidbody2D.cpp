/*
 * Wraps one Box2D body whose settings live in fields here and are copied to the body while it
 * exists, so setters work in either state. EnsureBody builds the body from those fields;
 * ReleaseBody and ForgetPhysics save its velocities back before letting go. Mass is worked out in
 * two stages: ColliderSetChanged sums the fixtures into the shape fields, then ApplyMassData
 * combines these with the chosen mass and centre and overrides Box2D's own figures. Pushes go
 * straight to the body, or wait in pending_ until a physics step.
 */
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/physics/internal/Box2DConvert.h"
#include "platform/physics/internal/PhysicsState.h"

namespace engine {
namespace {

using detail::Finite;
using detail::FromB2;
using detail::ToB2;
using detail::ToDegrees;
using detail::ToRadians;

// SetMass(0) ends up as 0.0001 kg. Box2D treats a mass of zero or less as 1 kg, so without this
// floor a nearly weightless body would turn heavy.
constexpr float kMinimumMass = 1e-4f;

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (physics_) ReleaseBody(false);
}

// Returns the existing body if there is one, so repeated calls are harmless.
b2Body* Rigidbody2D::EnsureBody(PhysicsWorld& physics) {
    if (link_.body) return link_.body;
    auto& s = physics.state();
    physics_ = &physics;
    Transform& t = transform();
    b2BodyDef def;
    def.type = ToB2(bodyType_);
    def.position = ToB2(Finite(t.position().xy()));
    def.angle = ToRadians(Finite(t.rotation()));
    def.linearVelocity = ToB2(velocity_);
    def.angularVelocity = ToRadians(angularVelocity_);
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation);
    // Can be false here, as a collider may need the body while this component is disabled;
    // OnEnable switches it on later.
    def.enabled = isActiveAndEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    link_.body = s.b2world.CreateBody(&def);
    link_.transform = &t;
    link_.rigidbody = this;
    // Marks the starting pose as known, so the next step does not take it for a move made by code.
    detail::RecordPose(link_);
    s.AddLink(link_);
    s.rigidbodies.push_back(this);
    if (!pending_.empty()) s.pendingPushes.push_back(this);
    ApplyMassData();
    AdoptCollidersBelow();
    return link_.body;
}

// Only colliders already in the simulation move, and only if this is the rigidbody they now
// resolve to; those under a nested rigidbody stay with it.
void Rigidbody2D::AdoptCollidersBelow() {
    // Colliders that were here first (on their own static body, or on a body further up) move over.
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>())
        if (c->physics_ && c->host_ != this && c->FindRigidbody() == this) c->Rebuild();
}

// Takes the body apart in dependency order: velocities are saved while it can still be read, then
// joints and colliders go, then the lists forget it, and last it is destroyed. Colliders attach
// again only after link_.body is null, so they cannot land on the dead body. A second call returns
// at once, which lets the destructor follow OnDestroy.
void Rigidbody2D::ReleaseBody(bool notify) {
    if (!link_.body) return;
    b2Body* body = link_.body;
    auto& s = physics_->state();
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    // Joints on this body go now; they are made again once both their bodies exist.
    for (b2JointEdge* e = body->GetJointList(); e;) {
        b2Joint* joint = e->joint;
        // Advance first: the edge is part of the joint and dies with it.
        e = e->next;
        if (auto* owner = reinterpret_cast<WheelJoint2D*>(joint->GetUserData().pointer)) owner->Release();
        else s.b2world.DestroyJoint(joint);
    }
    // Moved out so that Detach can change colliders_ without disturbing this loop, and so the list
    // is still there for attaching again.
    auto colliders = std::move(colliders_);
    colliders_.clear();
    for (Collider2D* c : colliders) c->Detach(notify);
    s.RemoveLink(link_);
    detail::EraseOne(s.rigidbodies, this);
    detail::EraseOne(s.pendingPushes, this);
    s.b2world.DestroyBody(body);
    link_.body = nullptr;
    physics_ = nullptr;
    if (!notify) return;  // from the destructor: nothing else may run
    for (Collider2D* c : colliders)
        if (!c->destroyPending() && c->isActiveAndEnabled()) c->Attach();
}

// Destroys nothing in Box2D, since the whole simulation is about to go. The saved velocities let a
// later EnsureBody carry on from them.
void Rigidbody2D::ForgetPhysics() {
    if (link_.body) {
        velocity_ = velocity();
        angularVelocity_ = angularVelocity();
    }
    link_.body = nullptr;
    colliders_.clear();
    physics_ = nullptr;
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld* physics = world().GetSystem<PhysicsWorld>();
    if (!physics) {
        if (!missingWorldLogged_) Log::Write("No PhysicsWorld: Rigidbody2D on '" + gameObject().name() + "' is not simulated");
        missingWorldLogged_ = true;
        return;
    }
    b2Body* body = EnsureBody(*physics);
    if (!body->IsEnabled()) {
        // Moved by code while it was out of the simulation?
        if (detail::PoseChangedByCode(link_)) detail::TeleportToTransform(link_);
        // Enabled only after any teleport, so the body never re-enters the simulation at its old
        // pose.
        body->SetEnabled(true);
    }
}

void Rigidbody2D::OnDisable() {
    // The body keeps its velocity and colliders while out of the simulation.
    if (link_.body) link_.body->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() { ReleaseBody(true); }

void Rigidbody2D::ColliderSetChanged() {
    // The colliders' own spread of mass: their densities, or even density if none has any.
    // Triggers weigh nothing (their fixtures carry density 0).
    float total = 0, inertiaAtOrigin = 0;
    b2Vec2 center(0, 0);
    if (link_.body) {
        bool anyDensity = false;
        for (b2Fixture* f = link_.body->GetFixtureList(); f; f = f->GetNext())
            anyDensity |= !f->IsSensor() && f->GetDensity() > 0;
        for (b2Fixture* f = link_.body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            // Without useAutoMass, densities of 0 and 2 leave only the second collider counting,
            // while all zeros count as 1 each, which spreads mass by area. With useAutoMass, all
            // zeros give no total and mass() falls back to 1 kg.
            float density = useAutoMass_ || anyDensity ? f->GetDensity() : 1.0f;
            if (density <= 0) continue;
            b2MassData md;
            f->GetShape()->ComputeMass(&md, density);
            total += md.mass;
            center += md.mass * md.center;
            inertiaAtOrigin += md.I;
        }
    }
    if (total > 0) {
        center *= 1.0f / total;
        shapeMass_ = total;
        shapeCenter_ = FromB2(center);
        // ComputeMass gives inertia about the body origin, so this shifts it to the centroid. A 1
        // x 1 box of density 1 centred at (2, 0) has 4.167 about the origin, less 1 * 4, leaving
        // 0.167. The max absorbs rounding below zero.
        shapeInertia_ = std::max(0.0f, inertiaAtOrigin - total * b2Dot(center, center));
    } else {
        shapeMass_ = 0;
        shapeCenter_ = {};
        shapeInertia_ = 0;
    }
    ApplyMassData();
}

void Rigidbody2D::ApplyMassData() {
    b2Body* body = link_.body;
    if (!body || body->GetType() != b2_dynamicBody) return;
    float m = mass();
    // Inertia grows in proportion to mass: colliders summing to 2 kg on a 10 kg body have theirs
    // multiplied by 5.
    float centreInertia = shapeMass_ > 0 ? shapeInertia_ * (m / shapeMass_) : ownInertia_;
    Vector2 c = customCenter_ ? center_ : shapeCenter_;
    b2MassData md;
    md.mass = m;
    md.center = ToB2(c);
    md.I = 0;
    if (centreInertia > 0) {
        // Box2D takes inertia about the body origin and subtracts m c^2 again; keep that positive
        // when the centre sits far out.
        float shift = m * b2Dot(md.center, md.center);
        md.I = centreInertia + shift;
        // Rounding can swallow a small inertia: with 1 kg centred 1000 m out, shift is 1000000 and
        // adding 0.01 changes nothing in a float. The fallback then gives about 1000010, leaving
        // roughly 10 after Box2D's subtraction.
        if (!(md.I - shift > 0)) md.I = shift * (1 + 1e-5f) + 1e-6f;
    }
    body->SetMassData(&md);
}

float Rigidbody2D::mass() const {
    if (!useAutoMass_) return mass_;
    return shapeMass_ > 0 ? shapeMass_ : 1.0f;  // a body with nothing to weigh counts as 1 kg
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = std::max(Finite(mass, 1.0f), kMinimumMass);
    ApplyMassData();
}

void Rigidbody2D::SetUseAutoMass(bool useAutoMass) {
    useAutoMass_ = useAutoMass;
    // The flag decides which densities count, so the spread is summed again, not just rescaled.
    ColliderSetChanged();
}

float Rigidbody2D::inertia() const {
    const b2Body* body = link_.body;
    if (body && body->GetType() == b2_dynamicBody) {
        const b2Vec2& c = body->GetLocalCenter();
        // Box2D reports inertia about the body origin; this takes the m c^2 part off again.
        return body->GetInertia() - body->GetMass() * b2Dot(c, c);
    }
    return shapeMass_ > 0 ? shapeInertia_ * (mass() / shapeMass_) : ownInertia_;
}

void Rigidbody2D::SetOwnInertia(float inertia) {
    ownInertia_ = std::max(Finite(inertia, 0.0f), 0.0f);
    ApplyMassData();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    if (!link_.body) return;
    // SetType makes Box2D recompute mass from the fixtures, so our values must be applied
    // afterwards.
    link_.body->SetType(ToB2(type));
    ApplyMassData();
}

Vector2 Rigidbody2D::velocity() const { return link_.body ? FromB2(link_.body->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    velocity_ = Finite(velocity);
    if (link_.body) link_.body->SetLinearVelocity(ToB2(velocity_));
}

float Rigidbody2D::angularVelocity() const {
    return link_.body ? ToDegrees(link_.body->GetAngularVelocity()) : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = Finite(degreesPerSecond);
    if (link_.body) link_.body->SetAngularVelocity(ToRadians(angularVelocity_));
}

Vector2 Rigidbody2D::centerOfMass() const { return customCenter_ ? center_ : shapeCenter_; }

void Rigidbody2D::SetCenterOfMass(Vector2 local) {
    customCenter_ = true;
    center_ = Finite(local);
    ApplyMassData();
}

void Rigidbody2D::ResetCenterOfMass() {
    customCenter_ = false;
    ApplyMassData();
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    Vector2 local = centerOfMass();
    if (link_.body) return FromB2(link_.body->GetWorldPoint(ToB2(local)));
    return position() + Rotate(local, transform().rotation());
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    constraints_ = constraints;
    b2Body* body = link_.body;
    if (!body) return;
    // Only rotation has a Box2D counterpart to update. Frozen position axes need nothing here,
    // because PhysicsStep reads the constraints each time.
    bool fixed = HasFlag(constraints, RigidbodyConstraints2D::FreezeRotation);
    if (fixed != body->IsFixedRotation()) {
        body->SetFixedRotation(fixed);  // Box2D recomputes mass data here: ours goes back on
        ApplyMassData();
    }
    body->SetAwake(true);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = Finite(scale, 1.0f);
    if (!link_.body) return;
    link_.body->SetGravityScale(gravityScale_);
    link_.body->SetAwake(true);  // a resting body must feel its new weight
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = std::max(0.0f, Finite(drag));
    if (link_.body) link_.body->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, Finite(drag));
    if (link_.body) link_.body->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) { Push({force, {}, false, true, mode}); }

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    Push({force, worldPoint, true, true, mode});
}

// A torque travels in amount.x; the y part is unused.
void Rigidbody2D::AddTorque(float amount, ForceMode2D mode) { Push({{amount, 0}, {}, false, false, mode}); }

void Rigidbody2D::Push(const PendingPush& push) {
    b2Body* body = link_.body;
    if (!body) {
        // Kept for the body: a push given while an object is being set up lands once it exists,
        // with the mass of all its colliders. Without any simulation there is nothing to keep it for.
        if (world().GetSystem<PhysicsWorld>()) pending_.push_back(push);
        return;
    }
    b2Vec2 amount = ToB2(Finite(push.amount));
    b2Vec2 point = ToB2(Finite(push.worldPoint));
    if (push.mode == ForceMode2D::Impulse) {
        if (!push.linear) body->ApplyAngularImpulse(amount.x, true);
        else if (push.atPoint) body->ApplyLinearImpulse(amount, point, true);
        else body->ApplyLinearImpulseToCenter(amount, true);
    } else {
        if (!push.linear) body->ApplyTorque(amount.x, true);
        else if (push.atPoint) body->ApplyForce(amount, point, true);
        else body->ApplyForceToCenter(amount, true);
    }
}

// Emptied before replaying, because Push appends to pending_ again if there is no body.
void Rigidbody2D::ApplyPendingPushes() {
    auto pending = std::move(pending_);
    pending_.clear();
    for (const PendingPush& p : pending) Push(p);
}

Vector2 Rigidbody2D::position() const {
    return link_.body ? FromB2(link_.body->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
    return link_.body ? ToDegrees(link_.body->GetAngle()) : transform().rotation();
}

bool Rigidbody2D::IsAwake() const { return link_.body && link_.body->IsAwake(); }
void Rigidbody2D::WakeUp() {
    if (link_.body) link_.body->SetAwake(true);
}
// Box2D zeroes a body's velocities and accumulated forces when it is put to sleep, so waking it
// does not resume the old motion.
void Rigidbody2D::Sleep() {
    if (link_.body) link_.body->SetAwake(false);
}

}  // namespace engine
