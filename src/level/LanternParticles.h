#pragma once
#include "platform/core/Component.h"

namespace engine {
class ParticleSystem;
}

// A lantern that sparkles when the truck touches it: not in the first second of the level, and
// afterwards at most once every cooldownDuration seconds.
class LanternParticles : public engine::Component {
public:
    float cooldownDuration = 2;  // seconds between sparkles

    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

    float cooldown() const { return cooldown_; }

private:
    engine::Ref<engine::ParticleSystem> particles_;  // on the lantern or below it
    float cooldown_ = 1;  // keeps falling below zero while nothing happens
};
