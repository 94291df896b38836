/*
 * Runs the shared tilt, speed and wheel steps of TruckController with the intent rewritten to gas
 * each time, so a Brake call lasts only until the next physics step.
 */
#include "driving/CarControllerAI.h"

#include "platform/core/Time.h"

using namespace engine;

void CarControllerAI::Start() {
    TruckController::Start();
    HoriTemp = 1;
}

void CarControllerAI::FixedUpdate() {
    const float dt = Time::deltaTime();
    HoriTemp = 1;
    isGrounded = true;
    jumpCooldown -= dt;
    if (HoriTemp != 0) accelerationSpeed = Mathf::Lerp(accelerationSpeed, maxAccelerationSpeed, dt);

    MeasureTilt();
    const Vector2 m = MarkerPosition();
    ShiftCentreOfMass(0.4f);
    PushChassisUp({0, (tx / 20) * 0.035f}, {m.x, 0});
    BendSpin(dt * 3);
    MeasureSpeeds();

    // Always the gas case: HoriTemp is 1. No ground test; the flag is forced true above anyway.
    currentDirection = 1;
    // On the first step this discards the growth just made and starts from the template's value.
    if (previousDirection == 0) accelerationSpeed = baseAcceleration;
    previousDirection = 1;
    if (vx < maxSpeed && WheelsBelowSpinLimit()) ImpulseWheels(-accelerationSpeed);
    EngineSoundMobile();
}
