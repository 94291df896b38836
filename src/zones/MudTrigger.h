#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Collider2D;
}
class WheelParticles;

// One trigger area of a mud or water zone: passes its contacts on to the zone's WheelParticles
// on its own object or the nearest one above. One zone may have several areas.
class MudTrigger : public engine::Component {
public:
    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    engine::Ref<WheelParticles> parent;
};
