/*
 * Ties a collider's settings to its Box2D fixtures. Enabling attaches it: the fixtures go on the
 * body of the nearest rigidbody or, without one, on a static body that the collider makes and
 * owns. Disabling takes them off again and then reports the contacts that ended. A change of
 * shape, offset or trigger flag runs a detach and a fresh attach, while friction, bounciness and
 * density are written to the live fixtures. physics_ is set exactly while attached, which keeps
 * either direction from running twice.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/internal/Box2DConvert.h"
#include "platform/physics/internal/PhysicsState.h"
#include "platform/physics/internal/ShapeBuilder.h"

namespace engine {
namespace {
uint64_t gNextSerial = 1;
}

Collider2D::Collider2D() : serial_(gNextSerial++) {}

Collider2D::~Collider2D() {
    // The derived part is already gone here, so no Exit callbacks are sent.
    if (physics_) Detach(false);
}

// Bodies waiting to be destroyed are passed over, so a collider rebuilt meanwhile joins the next
// one above or gets its own static body.
Rigidbody2D* Collider2D::FindRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody2D*>(c.get()); body && !body->destroyPending()) return body;
    return nullptr;
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return physics_ ? host_ : FindRigidbody(); }

void Collider2D::OnEnable() { Attach(); }
void Collider2D::OnDisable() { Detach(true); }

void Collider2D::Attach() {
    if (physics_) return;
    PhysicsWorld* physics = world().GetSystem<PhysicsWorld>();
    if (!physics) {
        if (!missingWorldLogged_) Log::Write("No PhysicsWorld: collider on '" + gameObject().name() + "' is not simulated");
        missingWorldLogged_ = true;
        return;
    }
    auto& s = physics->state();
    Rigidbody2D* body = FindRigidbody();
    b2Body* b2body;
    // The transform that the fixtures are placed relative to: the rigidbody's object, or this one
    // for an own body.
    const Transform* frame;
    if (body) {
        b2body = body->EnsureBody(*physics);
        frame = &body->transform();
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = detail::ToB2(detail::Finite(transform().position().xy()));
        def.angle = detail::ToRadians(detail::Finite(transform().rotation()));
        b2body = s.b2world.CreateBody(&def);
        ownBody_.body = b2body;
        ownBody_.transform = &transform();
        ownBody_.rigidbody = nullptr;
        detail::RecordPose(ownBody_);
        s.AddLink(ownBody_);
        frame = &transform();
    }
    physics_ = physics;
    host_ = body;

    // If no shape comes out, fixtures_ stays empty but the collider still counts as attached, so a
    // later shape change can rebuild it.
    ColliderGeometry geometry;
    Describe(geometry);
    detail::BuildShapes(geometry, transform(), *frame, gameObject().name(), [&](const b2Shape& shape) {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = isTrigger_ ? 0.0f : density_;  // triggers add no mass
        def.friction = friction_;
        def.restitution = bounciness_;
        def.isSensor = isTrigger_;
        // Leads from a fixture back to its collider; Collision2D compares it to tell the two sides
        // apart.
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        fixtures_.push_back(b2body->CreateFixture(&def));
    });
    s.colliders.push_back(this);
    if (body) {
        body->colliders_.push_back(this);
        body->ColliderSetChanged();
    }
}

void Collider2D::Detach(bool deliverExits) {
    if (!physics_) return;
    auto& s = physics_->state();
    // Taken before any fixture is destroyed, because Box2D destroys a fixture's contacts along
    // with it.
    auto removal = s.contacts.TakePairsOf(*this);
    b2Body* b2body = host_ ? host_->link_.body : ownBody_.body;
    if (b2body)
        for (b2Fixture* f : fixtures_) b2body->DestroyFixture(f);
    fixtures_.clear();
    detail::EraseOne(s.colliders, this);
    if (host_) {
        Rigidbody2D* body = std::exchange(host_, nullptr);
        detail::EraseOne(body->colliders_, this);
        body->ColliderSetChanged();
    } else if (ownBody_.body) {
        s.RemoveLink(ownBody_);
        s.b2world.DestroyBody(ownBody_.body);
        ownBody_.body = nullptr;
    }
    physics_ = nullptr;
    // Comes last, so that callbacks meet a collider that is fully detached.
    if (deliverExits) s.contacts.DeliverRemoval(std::move(removal));
}

void Collider2D::Rebuild() {
    if (!physics_) return;
    Detach(true);
    // The Exit callbacks may have disabled or destroyed the collider, so its state is asked again.
    if (isActiveAndEnabled() && !destroyPending()) Attach();
}

// Drops the pointers without calling Box2D, so the bodies and fixtures must be freed elsewhere.
// Detach and the destructor then find nothing to do.
void Collider2D::ForgetPhysics() {
    fixtures_.clear();
    host_ = nullptr;
    ownBody_.body = nullptr;
    physics_ = nullptr;
}

void Collider2D::ShapeChanged() { Rebuild(); }

void Collider2D::SetIsTrigger(bool trigger) {
    // Setting the same value must not end the current contacts.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    Rebuild();
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = detail::Finite(offset);
    ShapeChanged();
}

namespace {
// Box2D mixes friction and restitution when a contact begins; touching contacts are told again,
// and a resting body is woken, as it may now slide or bounce.
template <class Fn>
void ForEachContactOf(const std::vector<b2Fixture*>& fixtures, Fn&& fn) {
    // All the fixtures sit on one body, so the first one's contact list covers them; it also holds
    // contacts of other colliders on that body, which are filtered out.
    if (fixtures.empty()) return;
    for (b2ContactEdge* e = fixtures.front()->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        bool mine = std::find(fixtures.begin(), fixtures.end(), c->GetFixtureA()) != fixtures.end() ||
                    std::find(fixtures.begin(), fixtures.end(), c->GetFixtureB()) != fixtures.end();
        if (!mine) continue;
        fn(*c);
        c->GetFixtureA()->GetBody()->SetAwake(true);
        c->GetFixtureB()->GetBody()->SetAwake(true);
    }
}
}  // namespace

void Collider2D::SetFriction(float friction) {
    friction_ = std::max(0.0f, detail::Finite(friction));
    for (b2Fixture* f : fixtures_) f->SetFriction(friction_);
    // Must follow the loop above, since the reset mixes the values the fixtures hold now: 0.9
    // against 0.4 gives sqrt(0.36) = 0.6.
    ForEachContactOf(fixtures_, [](b2Contact& c) { c.ResetFriction(); });
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = std::max(0.0f, detail::Finite(bounciness));
    for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness_);
    ForEachContactOf(fixtures_, [](b2Contact& c) { c.ResetRestitution(); });
}

void Collider2D::SetDensity(float density) {
    density_ = std::max(0.0f, detail::Finite(density));
    // A trigger's fixtures keep density 0; the stored value is used when it is rebuilt as solid.
    if (isTrigger_) return;
    for (b2Fixture* f : fixtures_) f->SetDensity(density_);
    // Box2D does not update a body's mass on SetDensity, so the rigidbody is told. A static body
    // of the collider's own has no mass to update.
    if (host_) host_->ColliderSetChanged();
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    return physics_ && physics_->state().contacts.IsTouching(*this, other);
}

}  // namespace engine
