#pragma once
#include "platform/core/Component.h"

// A beach umbrella: whatever part of the truck touches it (the chassis or a wheel) bounces up,
// at every new touch.
class BeachUmbrella : public engine::Component {
public:
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
};
