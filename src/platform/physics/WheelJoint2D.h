#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"

class b2Joint;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
namespace detail {
class DestructionWatch;
}

// Holds a wheel (the connected body) to the body on this object: the wheel turns freely about the
// connected anchor and slides on a spring along the suspension axis. The motor, when used, drives the
// wheel's spin relative to this body toward motorSpeed.
//
// The Box2D joint is made just before the next physics step, when both bodies have their colliders
// and masses; settings may be changed before and after. The spring's stiffness comes from the
// frequency and the two bodies' masses at the time it is set (Box2D's b2LinearStiffness takes their
// reduced mass, so a chassis over a wheel held by the ground bobs slower than the frequency says).
class WheelJoint2D : public Component {
public:
    WheelJoint2D() = default;
    ~WheelJoint2D() override;

    Rigidbody2D* connectedBody() const { return connected_.get(); }
    // Null ties the wheel to a fixed point of the world. A connected body that is later destroyed
    // leaves the joint unmade until another one is set.
    void SetConnectedBody(Rigidbody2D* body);

    Vector2 anchor() const { return anchor_; }  // in this body's frame
    void SetAnchor(Vector2 anchor);
    // In the connected body's frame (world, without one). While auto-configured it is recomputed
    // each time the joint is made, from where the anchor is at that moment.
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector2 anchor);  // turns auto-configuration off
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool autoConfigure);

    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool useMotor);
    JointMotor2D motor() const { return motor_; }
    void SetMotor(JointMotor2D motor);
    JointSuspension2D suspension() const { return suspension_; }
    void SetSuspension(JointSuspension2D suspension);
    bool enableCollision() const { return enableCollision_; }  // between the two bodies
    void SetEnableCollision(bool enable);

    bool IsConnected() const { return joint_ != nullptr; }
    float jointSpeed() const;        // wheel spin relative to this body, degrees per second
    float jointTranslation() const;  // spring travel along the axis, metres

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    friend class detail::DestructionWatch;

    void TryCreate();  // called before each step while wanted_
    void Release();    // the Box2D joint goes; made again before the next step if still enabled
    void Recreate();
    void ApplySpring();
    void ForgetPhysics();

    Ref<Rigidbody2D> connected_;
    bool connectedAssigned_ = false;
    Vector2 anchor_{};
    Vector2 connectedAnchor_{};
    bool autoConfigure_ = true;
    bool useMotor_ = false;
    JointMotor2D motor_{};
    JointSuspension2D suspension_{};
    bool enableCollision_ = false;

    PhysicsWorld* physics_ = nullptr;
    b2Joint* joint_ = nullptr;
    bool wanted_ = false;  // enabled and waiting for (or holding) a Box2D joint
    bool problemLogged_ = false;
};

}  // namespace engine
