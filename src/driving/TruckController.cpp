/*
 * Supplies the steps that a derived vehicle strings together in its physics step, and the jump,
 * landing and picture changes that run outside it. MeasureTilt has to come before
 * ShiftCentreOfMass and BendSpin, which read tx, and MeasureSpeeds before the speed and spin
 * limits are tested. CarJump and UnlockRotation form a cycle: the jump clears canJump and the
 * landing restores it.
 */
#include "driving/TruckController.h"

#include <cmath>
#include <string>

#include "audio/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

void TruckController::Awake() {
    // A template with a piece missing still drives without it; say once which pieces are missing.
    std::string missing;
    auto need = [&](bool present, const char* what) {
        if (!present) missing += missing.empty() ? what : std::string(", ") + what;
    };
    need(static_cast<bool>(centerOfMass), "centerOfMass");
    need(static_cast<bool>(motorWheelBack), "motorWheelBack");
    need(static_cast<bool>(motorWheelFront), "motorWheelFront");
    need(static_cast<bool>(frontMotorWheelRigidBody), "frontMotorWheelRigidBody");
    need(static_cast<bool>(backMotorWheelRigidBody), "backMotorWheelRigidBody");
    if (carSprites.size() < 3) need(false, "carSprites (needs 3 pictures)");
    // Named after its template (the root of the vehicle), since every chassis is called "Body".
    if (!missing.empty()) Log::Write("Vehicle " + transform().root().gameObject().name() + " is missing " + missing);
}

void TruckController::Start() {
    if (auto* r = GetComponent<SpriteRenderer>()) thisSpriteRenderer = r->ref<SpriteRenderer>();
    if (auto* b = GetComponent<Rigidbody2D>()) thisRigidBody = b->ref<Rigidbody2D>();
    if (thisRigidBody) thisRigidBody->SetCenterOfMass(MarkerPosition());
    if (auto* s = GetComponent<AudioSource>()) EngineSoundS = s->ref<AudioSource>();
    // The wheels are turned by impulses, so the joint motors must not drive them as well.
    if (motorWheelBack) motorWheelBack->SetUseMotor(false);
    if (motorWheelFront) motorWheelFront->SetUseMotor(false);
    // Kept before driving changes accelerationSpeed; Coast and a change of direction return to it.
    baseAcceleration = accelerationSpeed;
    // A template value of 2 becomes -2, the lower bound for vx; a second run would flip it back.
    backMaxSpeed = -backMaxSpeed;
}

Vector2 TruckController::MarkerPosition() const {
    return centerOfMass ? centerOfMass->localPosition().xy() : Vector2{};
}

void TruckController::MeasureTilt() {
    float z = Mathf::Repeat360(transform().rotation());
    // 350 degrees becomes -10, giving a tx of -0.4; exactly 180 stays positive.
    if (z > 180) z -= 360;
    rotation = z;
    tx = rotation / 25;
}

void TruckController::ShiftCentreOfMass(float tiltFactor) {
    Vector2 m = MarkerPosition();
    // Measured from the marker each time, so shifts do not add up: a 50 degree tilt has tx 2, and
    // a factor of 0.1 moves the centre by -0.2 along x.
    if (thisRigidBody) thisRigidBody->SetCenterOfMass({m.x - tiltFactor * tx, m.y});
}

void TruckController::PushChassisUp(Vector2 impulse, Vector2 worldPoint) {
    if (thisRigidBody) thisRigidBody->AddForceAtPosition(impulse, worldPoint, ForceMode2D::Impulse);
}

void TruckController::BendSpin(float t) {
    if (!thisRigidBody) return;
    float w = thisRigidBody->angularVelocity();
    // At 25 degrees tx is 1 and the spin is kept; between 0 and 25 it shrinks, above that it
    // grows, and a negative tilt pulls it toward the opposite direction. With w 100, tx 2 and t
    // 0.02 the result is 102.
    thisRigidBody->SetAngularVelocity(Mathf::Lerp(w, w * tx, t));
}

void TruckController::MeasureSpeeds() {
    Vector2 v = thisRigidBody ? thisRigidBody->velocity() : Vector2{};
    // Vertical motion counts as forward: climbing at (3, 4) gives 7, and reversing at (-3, 2)
    // gives only -1, still inside a limit of -2.
    vx = v.x + std::fabs(v.y);
    angVelFront = frontMotorWheelRigidBody ? std::fabs(frontMotorWheelRigidBody->angularVelocity()) : 0;
    angVelBack = backMotorWheelRigidBody ? std::fabs(backMotorWheelRigidBody->angularVelocity()) : 0;
}

// Negative amounts drive forward: gas passes -accelerationSpeed and reverse passes it positive.
void TruckController::ImpulseWheels(float amount) {
    if (frontMotorWheelRigidBody) frontMotorWheelRigidBody->AddTorque(amount, ForceMode2D::Impulse);
    if (backMotorWheelRigidBody) backMotorWheelRigidBody->AddTorque(amount, ForceMode2D::Impulse);
}

void TruckController::Coast(float dt) {
    for (Rigidbody2D* wheel : {frontMotorWheelRigidBody.get(), backMotorWheelRigidBody.get()})
        if (wheel) wheel->SetAngularVelocity(Mathf::Lerp(wheel->angularVelocity(), 0, dt * decelerationSpeed));
    // Fades instead of resetting, so gas pressed again soon in the same direction resumes from
    // what is left.
    accelerationSpeed = Mathf::Lerp(accelerationSpeed, baseAcceleration, dt * decelerationSpeed);
}

void TruckController::CarJump() {
    // canJump waits for a landing and jumpLock for half a second, so touching ground right after
    // take-off does not allow another jump at once.
    if (!canJump || jumpLock) return;
    jumpLock = true;
    StartRoutine(UnlockJump());
    canJump = false;
    isGrounded = false;
    if (auto* sound = SoundManager::instance.get()) sound->PlayJumpSound();
    if (thisRigidBody) {
        thisRigidBody->AddForce({0, jumpForce}, ForceMode2D::Impulse);
        thisRigidBody->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    }
}

Routine TruckController::UnlockJump() {
    co_await Seconds{0.5f};
    jumpLock = false;
    if (thisRigidBody) thisRigidBody->SetConstraints(RigidbodyConstraints2D::None);
}

void TruckController::UnlockRotation() {
    // Once disabled, a landing restores nothing, so canJump stays false after a last jump.
    if (!isEnabled) return;
    canJump = true;
    isGrounded = true;
    float fall = thisRigidBody ? std::fabs(thisRigidBody->velocity().y) : 0;
    // Falls at 2 or slower are silent; 25 passes 1 to the sound, and 50 or more passes 2.
    if (fall > 2)
        if (auto* sound = SoundManager::instance.get()) sound->PlayFallSound(2 * Mathf::Clamp01(fall / 50));
    if (thisRigidBody) thisRigidBody->SetConstraints(RigidbodyConstraints2D::None);
}

void TruckController::EngineSoundMobile() {
    if (!EngineSoundS) return;
    float spin = 0;
    if (backMotorWheelRigidBody) spin = std::fabs(backMotorWheelRigidBody->angularVelocity());
    if (frontMotorWheelRigidBody) spin = std::max(spin, std::fabs(frontMotorWheelRigidBody->angularVelocity()));
    // The faster wheel decides: a spin of 1800 aims at 1.8, while 500 is raised to the default
    // minP of 1.
    float target = Mathf::Clamp(spin / 1000, minP, maxP);
    EngineSoundS->SetPitch(Mathf::Lerp(EngineSoundS->pitch(), target, Time::deltaTime() * 5));
}

void TruckController::EngineSoundMin() {
    if (EngineSoundS && EngineSoundS->pitch() > minP) EngineSoundS->SetPitch(EngineSoundS->pitch() - 1.4f * Time::deltaTime());
}

float TruckController::IntentForSpeedSign() const { return HoriTemp; }

void TruckController::LateUpdate() {
    speed = thisRigidBody ? thisRigidBody->velocity().magnitude() : 0;
    // The sign follows the intent, not the motion: a truck rolling backwards under gas has a
    // positive speed.
    if (IntentForSpeedSign() < 0) speed = -speed;
}

void TruckController::ShowSprite(size_t index) {
    if (thisSpriteRenderer && index < carSprites.size()) thisSpriteRenderer->sprite = carSprites[index];
}

// Each sequence holds a handle to the truck, so one run by another component (the driving
// controls) simply ends if the truck is gone.
Routine TruckController::ChangeSpriteAccSpd() {
    Ref<TruckController> self = ref<TruckController>();
    co_await Seconds{0.25f};
    if (self) ShowSprite(2);
}

Routine TruckController::ChangeSpriteNormal() {
    Ref<TruckController> self = ref<TruckController>();
    co_await Seconds{1.0f};
    if (self) ShowSprite(1);
}

Routine TruckController::ChangeSpriteJump() {
    Ref<TruckController> self = ref<TruckController>();
    ShowSprite(0);
    co_await NextFrame{};
    // The handle is tested before gameObject() because the truck may have gone during the wait.
    if (self && gameObject().activeInHierarchy()) StartRoutine(ChangeSpriteNormal());
}
