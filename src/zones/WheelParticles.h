#pragma once
#include "zones/WheelSpray.h"

namespace engine {
class Collider2D;
}

// A mud or water zone, on the zone's parent object; its trigger areas (MudTrigger, beneath it)
// pass their contacts on. Inside, each wheel turns light and sluggish; the rear wheel throws
// spray while the deciding wheel spins faster than 200 degrees per second. Out again, a wheel gets
// the truck's own gravity scale and drag back and the spray stops.
class WheelParticles : public WheelSpray {
public:
    float gScale = 0.2f;  // a wheel's gravity scale inside
    float drag = 3.5f;    // a wheel's linear drag inside

    static constexpr float kSpraySpin = 200;  // degrees per second, to be exceeded
    // What the truck templates give their wheels, and every wheel gets back on leaving.
    static constexpr float kWheelGravityScale = 1.75f;
    static constexpr float kWheelDrag = 0;

    void Entered(engine::Collider2D& other);
    void Staying(engine::Collider2D& other);
    void Exited(engine::Collider2D& other);
};
