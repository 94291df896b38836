/*
 * Joins two Box2D bodies with a wheel joint while the component is enabled. OnEnable only puts the
 * component in the physics state's joint list and sets wanted_; TryCreate later builds the Box2D
 * joint from the stored settings. Setters store their value first, then either forward it to a
 * live joint or, where the joint has to be built anew, go through Recreate. joint_ is null
 * whenever no Box2D joint exists, so code outside TryCreate and ApplySpring tests it before use.
 */
#include "platform/physics/WheelJoint2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/internal/Box2DConvert.h"
#include "platform/physics/internal/PhysicsState.h"

namespace engine {
namespace {
b2WheelJoint* AsWheel(b2Joint* joint) { return static_cast<b2WheelJoint*>(joint); }
}  // namespace

WheelJoint2D::~WheelJoint2D() {
    if (!physics_) return;
    Release();
    detail::EraseOne(physics_->state().joints, this);
}

void WheelJoint2D::OnEnable() {
    PhysicsWorld* physics = world().GetSystem<PhysicsWorld>();
    if (!physics) {
        if (!problemLogged_) Log::Write("No PhysicsWorld: WheelJoint2D on '" + gameObject().name() + "' does nothing");
        problemLogged_ = true;
        return;
    }
    // Registers once: EraseOne takes out a single entry, so a second one would outlive the
    // component in the list.
    if (!physics_) {
        physics_ = physics;
        physics->state().joints.push_back(this);
    }
    wanted_ = true;
}

void WheelJoint2D::OnDisable() {
    wanted_ = false;
    if (!physics_) return;
    // Release needs physics_ to reach the Box2D world, so the pointer is cleared last.
    Release();
    detail::EraseOne(physics_->state().joints, this);
    physics_ = nullptr;
}

// Unlike OnDisable, this neither destroys the Box2D joint nor leaves the joints list; it only
// drops the pointers, so that the destructor then has nothing to do.
void WheelJoint2D::ForgetPhysics() {
    joint_ = nullptr;
    physics_ = nullptr;
    wanted_ = false;
}

void WheelJoint2D::Release() {
    // Box2D calls SayGoodbye only for joints it removes along with a body, not for this call, so
    // joint_ is reset by hand below.
    if (joint_ && physics_) physics_->state().b2world.DestroyJoint(joint_);
    joint_ = nullptr;
}

void WheelJoint2D::Recreate() {
    Release();
    if (wanted_) TryCreate();
}

void WheelJoint2D::TryCreate() {
    // Does nothing once a joint exists, so it can be called before every step.
    if (!physics_ || joint_) return;
    auto& s = physics_->state();
    // Shares problemLogged_ with OnEnable: after one logged problem the later ones stay silent,
    // instead of filling the log at every step.
    auto complain = [&](const char* what) {
        if (!problemLogged_) Log::Write(std::string("WheelJoint2D on '") + gameObject().name() + "' " + what);
        problemLogged_ = true;
    };
    Rigidbody2D* own = nullptr;
    for (const auto& c : gameObject().components())
        if (auto* body = dynamic_cast<Rigidbody2D*>(c.get()); body && !body->destroyPending()) {
            own = body;
            break;
        }
    if (!own) return complain("needs a Rigidbody2D on its object");
    b2Body* bodyA = own->EnsureBody(*physics_);
    b2Body* bodyB = s.ground;
    // The flag tells "no body was ever set" from "the body set has gone". Without it a destroyed
    // wheel would read as null and this body would be tied to the ground.
    if (connectedAssigned_) {
        Rigidbody2D* wheel = connected_.get();
        if (!wheel || wheel->destroyPending()) return;  // its wheel is gone: wait for another
        bodyB = wheel->EnsureBody(*physics_);
    }
    // Box2D asserts that a joint's two bodies differ.
    if (bodyA == bodyB) return complain("is connected to its own body");
    // The anchors are placed from where the objects are now, even if code moved them this frame.
    for (Rigidbody2D* body : {own, connected_.get()})
        if (body && body->link_.body && detail::PoseChangedByCode(body->link_)) detail::TeleportToTransform(body->link_);

    b2WheelJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = detail::ToB2(anchor_);
    // Takes the anchor to world space and then into the other body's frame. With unrotated bodies
    // at (0, 1) and (1, 0.5), anchor (1, -0.5) is world (1, 0.5), which gives connected anchor (0,
    // 0).
    if (autoConfigure_) connectedAnchor_ = detail::FromB2(bodyB->GetLocalPoint(bodyA->GetWorldPoint(def.localAnchorA)));
    def.localAnchorB = detail::ToB2(connectedAnchor_);
    // The angle is in this body's frame: 90 degrees gives the axis (0, 1), its own up.
    float axis = detail::ToRadians(detail::Finite(suspension_.angle, 90.0f));
    def.localAxisA = b2Vec2(std::cos(axis), std::sin(axis));
    def.enableMotor = useMotor_;
    def.motorSpeed = detail::ToRadians(detail::Finite(motor_.motorSpeed));
    def.maxMotorTorque = std::max(0.0f, detail::Finite(motor_.maxMotorTorque));
    def.collideConnected = enableCollision_;
    // DestructionWatch finds this component through the pointer and clears joint_ when Box2D
    // removes the joint itself.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = s.b2world.CreateJoint(&def);
    // Must follow the assignment of joint_, which ApplySpring dereferences without a test.
    ApplySpring();
}

void WheelJoint2D::ApplySpring() {
    b2WheelJoint* wheel = AsWheel(joint_);
    float frequency = detail::Finite(suspension_.frequency);
    if (frequency > 0) {
        float stiffness = 0, damping = 0;
        // Bodies of 20 and 5 kg have a reduced mass of 4 kg; at 2 Hz the stiffness is 4 * (2 * pi
        // * 2)^2, about 632 N/m.
        b2LinearStiffness(stiffness, damping, frequency, std::max(0.0f, detail::Finite(suspension_.dampingRatio)),
                          wheel->GetBodyA(), wheel->GetBodyB());
        wheel->SetStiffness(stiffness);
        wheel->SetDamping(damping);
        // Undoes the lock that an earlier frequency of 0 may have left on.
        wheel->EnableLimit(false);
    } else {
        // Box2D's stiffness 0 would let the wheel slide freely; frequency 0 means no travel at all.
        wheel->SetStiffness(0);
        wheel->SetDamping(0);
        wheel->SetLimits(0, 0);
        wheel->EnableLimit(true);
    }
    // A sleeping body would not react to the new spring until something else woke it.
    wheel->GetBodyA()->SetAwake(true);
    wheel->GetBodyB()->SetAwake(true);
}

void WheelJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connected_ = body ? body->ref<Rigidbody2D>() : Ref<Rigidbody2D>();
    connectedAssigned_ = body != nullptr;
    Recreate();
}

void WheelJoint2D::SetAnchor(Vector2 anchor) {
    anchor_ = detail::Finite(anchor);
    Recreate();
}

void WheelJoint2D::SetConnectedAnchor(Vector2 anchor) {
    connectedAnchor_ = detail::Finite(anchor);
    // Has to be off before Recreate, or TryCreate would overwrite the anchor just given.
    autoConfigure_ = false;
    Recreate();
}

void WheelJoint2D::SetAutoConfigureConnectedAnchor(bool autoConfigure) {
    autoConfigure_ = autoConfigure;
    Recreate();
}

void WheelJoint2D::SetUseMotor(bool useMotor) {
    useMotor_ = useMotor;
    if (joint_) AsWheel(joint_)->EnableMotor(useMotor);
}

void WheelJoint2D::SetMotor(JointMotor2D motor) {
    motor_ = motor;
    if (!joint_) return;
    AsWheel(joint_)->SetMotorSpeed(detail::ToRadians(detail::Finite(motor.motorSpeed)));
    AsWheel(joint_)->SetMaxMotorTorque(std::max(0.0f, detail::Finite(motor.maxMotorTorque)));
}

void WheelJoint2D::SetSuspension(JointSuspension2D suspension) {
    // Compared before the new value is stored, or the change of axis would go unseen.
    bool axisMoved = suspension.angle != suspension_.angle;
    suspension_ = suspension;
    if (!joint_) return;
    if (axisMoved) Recreate();  // Box2D fixes the axis when the joint is made
    else ApplySpring();
}

void WheelJoint2D::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Recreate();
}

float WheelJoint2D::jointSpeed() const {
    return joint_ ? detail::ToDegrees(AsWheel(joint_)->GetJointAngularSpeed()) : 0.0f;
}

float WheelJoint2D::jointTranslation() const { return joint_ ? AsWheel(joint_)->GetJointTranslation() : 0.0f; }

}  // namespace engine
