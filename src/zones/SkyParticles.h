#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Collider2D;
class ParticleSystem;
}  // namespace engine

// A sky particles zone: leaves, snowflakes or sand fly from the emitter on the zone's own object
// while the truck's coin sensor is inside, and stop when it drives out.
class SkyParticles : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> particles;  // found on the zone's object when it is created

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};
