#pragma once
#include "driving/TruckController.h"

// The child's truck: turns the driving intent (pedals, or the "Horizontal" and "Jump" axes) into
// wheel impulses while on the ground, on every physics step.
class CarControllerNew : public TruckController {
public:
    bool isMonsterTruck = false;  // monster truck or kid car: chooses the horn

    void FixedUpdate() override;

protected:
    float IntentForSpeedSign() const override;
};
