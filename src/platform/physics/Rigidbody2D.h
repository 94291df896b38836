#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/BodyLink.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

class Collider2D;
class PhysicsWorld;
class WheelJoint2D;

// A simulated body. Its pose is the object's world position and rotation; colliders on the object and
// below it (down to the next rigidbody) give it its shape. Every setting works before and after the
// body exists. Angles are degrees, angular velocity degrees per second, counter-clockwise positive.
//
// Mass: by default the body weighs `mass` and its colliders only spread that mass (centre and
// inertia); with useAutoMass the colliders' densities give the mass. Trigger colliders weigh nothing.
//
// The Box2D body is made when the component is first enabled (or a collider needs it) and kept while
// the component or its object is disabled, out of the simulation. Pushes given before it exists are
// applied at the next step.
class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);

    float mass() const;
    void SetMass(float mass);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool useAutoMass);
    float inertia() const;  // about the centre of mass, kg m^2
    // The inertia of a body whose colliders give it none (a body with no solid collider, such as a
    // picture floating in the UI), so that it can still be spun; 0 (the default) keeps it unturnable.
    float ownInertia() const { return ownInertia_; }
    void SetOwnInertia(float inertia);

    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    // In the body's own frame (the object's position and rotation, unscaled). Once set, it stays where
    // it was put when colliders change; ResetCenterOfMass returns it to the colliders' centroid.
    Vector2 centerOfMass() const;
    void SetCenterOfMass(Vector2 local);
    void ResetCenterOfMass();
    Vector2 worldCenterOfMass() const;

    // FreezeRotation is Box2D's fixed rotation. Frozen position axes are held by the engine: before a
    // step the velocity along the axis is zeroed, after it the position on that axis is put back.
    RigidbodyConstraints2D constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints2D constraints);

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float drag() const { return drag_; }  // linear damping
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    // An impulse goes to Box2D as given (kg m^2 rad/s): spin changes by amount / inertia radians/s.
    void AddTorque(float amount, ForceMode2D mode = ForceMode2D::Force);

    Vector2 position() const;  // the body's origin in the world
    float rotation() const;    // degrees, not wrapped: it counts whole turns

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider2D;
    friend class WheelJoint2D;
    friend class PhysicsWorld;

    struct PendingPush {
        Vector2 amount;
        Vector2 worldPoint;
        bool atPoint;
        bool linear;  // false: torque
        ForceMode2D mode;
    };

    b2Body* EnsureBody(PhysicsWorld& physics);  // creates the body on first need
    // notify: deliver Exits and move surviving colliders to another body (not from a destructor).
    void ReleaseBody(bool notify);
    void ForgetPhysics();  // the physics world is going away
    void ColliderSetChanged();
    void ApplyMassData();
    void ApplyPendingPushes();
    void AdoptCollidersBelow();
    void Push(const PendingPush& push);

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool useAutoMass_ = false;
    float mass_ = 1;
    Vector2 velocity_{};
    float angularVelocity_ = 0;  // degrees per second, while there is no body
    bool customCenter_ = false;
    Vector2 center_{};
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;

    // The colliders' mass spread, refreshed when they change.
    float shapeMass_ = 0;
    Vector2 shapeCenter_{};
    float shapeInertia_ = 0;  // about shapeCenter_
    float ownInertia_ = 0;

    PhysicsWorld* physics_ = nullptr;
    detail::BodyLink link_;
    std::vector<Collider2D*> colliders_;
    std::vector<PendingPush> pending_;
    bool missingWorldLogged_ = false;
};

}  // namespace engine
