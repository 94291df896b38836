#pragma once
#include "driving/CarControllerNew.h"
#include "platform/core/Component.h"

// On the truck's ground sensor: ground contact beginning is a landing, continuing contact keeps
// the truck grounded, and its end lifts it. Only colliders tagged "Ground" count.
class GroundedChecker : public engine::Component {
public:
    engine::Ref<CarControllerNew> carController;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};
