#include "driving/CarControllerNew.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"

using namespace engine;

namespace {
float Horizontal() { return Input::GetAxis("Horizontal"); }
}  // namespace

void CarControllerNew::FixedUpdate() {
    const float dt = Time::deltaTime();
    jumpCooldown -= dt;
    if (Input::GetAxis("Jump") == 1 && jumpCooldown <= 0) {
        jumpCooldown = 1;  // restarted even when the jump is refused
        CarJump();
    }
    if (!(Horizontal() == 0 && HoriTemp == 0)) accelerationSpeed = Mathf::Lerp(accelerationSpeed, maxAccelerationSpeed, dt);

    MeasureTilt();
    const Vector2 m = MarkerPosition();
    // The push lands at the world point (m.x, 0): its turning effect grows with the truck's distance
    // from it, as the truck's tuning was made with.
    if (isGrounded) {
        ShiftCentreOfMass(0.1f);
        PushChassisUp({0, (tx / 20) * 0.015f}, {m.x, 0});
    } else {
        ShiftCentreOfMass(0.2f);
        PushChassisUp({0, (tx / 60) * 0.2f}, {m.x - 0.2f * tx, 0});
    }
    BendSpin(dt);
    MeasureSpeeds();

    if (Horizontal() > 0 || HoriTemp > 0) {
        currentDirection = 1;
        if (previousDirection != 1) accelerationSpeed = baseAcceleration;
        previousDirection = 1;
        if (vx < maxSpeed && WheelsBelowSpinLimit() && isGrounded) ImpulseWheels(-accelerationSpeed);
    } else if (Horizontal() < 0 || HoriTemp < 0) {
        currentDirection = -1;
        if (previousDirection != -1) accelerationSpeed = baseAcceleration;
        previousDirection = -1;
        if (vx > backMaxSpeed && WheelsBelowSpinLimit() && isGrounded) ImpulseWheels(accelerationSpeed);
    } else {
        Coast(dt);
    }
    EngineSoundMobile();
    if (!isMobile) HoriTemp = Horizontal();
}

float CarControllerNew::IntentForSpeedSign() const { return Horizontal() < 0 ? -1.0f : HoriTemp; }
