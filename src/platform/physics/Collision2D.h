#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

class b2Contact;

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;
namespace detail {
class ContactTracker;
}

// What a solid contact callback receives. Valid during the callback only; keep Refs, not this.
class Collision2D {
public:
    Collider2D& collider() const { return *other_; }    // the other collider
    Collider2D& otherCollider() const { return *own_; }  // this side's collider
    GameObject& gameObject() const;                      // the other collider's object
    Transform& transform() const;
    Rigidbody2D* rigidbody() const;       // the other collider's body, if any
    Rigidbody2D* otherRigidbody() const;  // this side's body, if any
    // Velocity of the other body's centre minus this body's (a static side counts as still); on
    // Enter, as they met, before the step resolved the impact.
    Vector2 relativeVelocity() const { return relativeVelocity_; }

    // Touching points now; none on Exit.
    int contactCount() const;
    ContactPoint2D GetContact(int index) const;
    std::vector<ContactPoint2D> contacts() const;

private:
    friend class detail::ContactTracker;
    Collision2D(Collider2D& own, Collider2D& other, Vector2 relativeVelocity,
                const std::vector<b2Contact*>* touching)
        : own_(&own), other_(&other), relativeVelocity_(relativeVelocity), touching_(touching) {}

    Collider2D* own_;
    Collider2D* other_;
    Vector2 relativeVelocity_;
    const std::vector<b2Contact*>* touching_;
};

}  // namespace engine
