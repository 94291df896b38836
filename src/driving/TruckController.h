#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioSource;
class Rigidbody2D;
class Sprite;
class SpriteRenderer;
class WheelJoint2D;
}  // namespace engine

// What every drivable vehicle shares: the wheels driven by angular impulses, the centre of mass
// and righting push that follow the tilt, the jump and landing, the engine pitch and the three
// pictures (jumping, normal, accelerating). The player's truck and the self-driving one differ only
// in their physics step.
class TruckController : public engine::Component {
public:
    // Settings made on the vehicle template.
    engine::Ref<engine::Transform> centerOfMass;        // its local position is the resting centre of mass
    engine::Ref<engine::WheelJoint2D> motorWheelBack;   // motor switched off on the first frame
    engine::Ref<engine::WheelJoint2D> motorWheelFront;
    engine::Ref<engine::Rigidbody2D> frontMotorWheelRigidBody;  // receive the drive impulses
    engine::Ref<engine::Rigidbody2D> backMotorWheelRigidBody;
    float accelerationSpeed = 0.1f;    // angular impulse per physics step while a pedal acts
    float backMaxSpeed = 2;            // reverse limit, negated on the first frame
    float maxAccelerationSpeed = 1;    // what accelerationSpeed grows toward
    float maxSpeed = 5;                // forward limit on vx
    float jumpForce = 50;              // upward impulse of a jump
    float decelerationSpeed = 2;       // rate factor of the slow-down with no pedal
    engine::Ref<engine::AudioSource> EngineSoundS;  // found on the first frame
    float speed = 0;                   // signed chassis speed, refreshed every frame
    bool isGrounded = false;
    bool isMobile = false;             // true where the pedals are on screen
    bool canJump = true;
    bool isEnabled = true;             // false after the finish line
    engine::Ref<engine::Rigidbody2D> thisRigidBody;  // found on the first frame
    std::vector<std::shared_ptr<engine::Sprite>> carSprites;  // 0 jumping, 1 normal, 2 accelerating
    float Multiplyer = 3;
    float minP = 1;                    // lowest engine pitch
    float maxP = 2.4f;                 // highest engine pitch

    // Working state (read by tests).
    float baseAcceleration = 0;
    int previousDirection = 0;
    int currentDirection = 0;
    float jumpCooldown = 1;
    bool jumpLock = false;
    float rotation = 0;  // tilt in -180..180
    float tx = 0;        // rotation / 25
    float vx = 0;        // v.x + |v.y|
    float angVelFront = 0;
    float angVelBack = 0;
    float HoriTemp = 0;  // driving intent: 1 gas, -1 brake-and-reverse, 0 released

    void Acceleration() { HoriTemp = 1; }
    void Brake() { HoriTemp = -1; }
    void GasBrakeRelease() { HoriTemp = 0; }
    void CarJump();
    void UnlockRotation();
    void EngineSoundMobile();
    void EngineSoundEditor() { EngineSoundMobile(); }
    void EngineSoundMin();

    // Picture sequences: built here, started by the caller.
    engine::Routine ChangeSpriteAccSpd();
    engine::Routine ChangeSpriteJump();
    engine::Routine ChangeSpriteNormal();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

protected:
    virtual float IntentForSpeedSign() const;  // what makes the late update's speed negative
    engine::Vector2 MarkerPosition() const;
    void MeasureTilt();
    void ShiftCentreOfMass(float tiltFactor);
    void PushChassisUp(engine::Vector2 impulse, engine::Vector2 worldPoint);
    void BendSpin(float t);
    void MeasureSpeeds();
    bool WheelsBelowSpinLimit() const { return angVelFront < 2000 && angVelBack < 2000; }
    void ImpulseWheels(float amount);
    void Coast(float dt);

private:
    engine::Routine UnlockJump();
    void ShowSprite(size_t index);
    engine::Ref<engine::SpriteRenderer> thisSpriteRenderer;
};
