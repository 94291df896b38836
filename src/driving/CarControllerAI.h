#pragma once
#include "driving/TruckController.h"

// A vehicle that drives itself: full gas on every physics step, always counted as on the ground,
// with stronger tilt factors than the child's truck. It reads no input.
class CarControllerAI : public TruckController {
public:
    void Start() override;
    void FixedUpdate() override;
};
