#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/BodyLink.h"
#include "platform/physics/ColliderGeometry.h"

class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
namespace detail {
class ContactTracker;
class DestructionWatch;
}

// The shape part of a body. It joins the Rigidbody2D on its object or the nearest one above; without
// any, it gets a static body of its own that follows its object when code moves it. A trigger is a
// Box2D sensor: it reports overlaps and pushes nothing.
//
// The shape follows the object's scale and its placement relative to the body as they are when the
// shape is built (on enable, and on every change of a shape setting or of isTrigger). Changing the
// shape or isTrigger ends its contacts (Exit) and they begin again on a later step.
class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    float density() const { return density_; }  // gives mass only with Rigidbody2D::useAutoMass
    void SetDensity(float density);

    // The Rigidbody2D on this object or the nearest one above; null when there is none.
    Rigidbody2D* attachedRigidbody() const;

    const std::string& tag() const { return gameObject().tag(); }
    const std::string& name() const { return gameObject().name(); }
    bool CompareTag(std::string_view tag) const { return gameObject().CompareTag(tag); }

    bool IsTouching(const Collider2D& other) const;
    // True while the collider is part of the simulation (has Box2D fixtures).
    bool IsSimulated() const { return !fixtures_.empty(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual void Describe(ColliderGeometry& geometry) const = 0;
    // A shape setting changed: rebuild now if the collider is in the simulation.
    void ShapeChanged();

private:
    friend class Rigidbody2D;
    friend class PhysicsWorld;
    friend class detail::ContactTracker;
    friend class detail::DestructionWatch;

    void Attach();
    void Detach(bool deliverExits);
    void Rebuild();
    void ForgetPhysics();
    Rigidbody2D* FindRigidbody() const;

    bool isTrigger_ = false;
    Vector2 offset_{};
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;

    uint64_t serial_;  // tells pairs apart even if memory is reused
    PhysicsWorld* physics_ = nullptr;
    Rigidbody2D* host_ = nullptr;  // null: the collider owns ownBody_
    detail::BodyLink ownBody_;
    std::vector<b2Fixture*> fixtures_;
    bool missingWorldLogged_ = false;
};

}  // namespace engine
