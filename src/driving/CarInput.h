#pragma once
#include "driving/CarControllerNew.h"
#include "platform/core/Component.h"

// The on-screen pedals and jump button of a level. The scene binds the pedals' presses to Gas and
// Brake, their releases to ReleaseGasBrake and the jump button to Jump. Until the truck is found
// (0.3 s after the first frame) a press does nothing at all.
class CarInput : public engine::Component {
public:
    engine::Ref<CarControllerNew> carController;

    void Start() override;
    void Gas();
    void Brake();
    void ReleaseGasBrake();
    void Jump();

private:
    engine::Routine FindTruck();
};
