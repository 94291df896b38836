#pragma once
#include "zones/WheelSpray.h"

namespace engine {
class Collision2D;
}

// A solid surface that throws spray from the rear wheel whenever it rolls (or stands) on it, with
// no speed to reach and no change to the wheels. Either wheel leaving the surface stops the spray;
// the rear wheel's next step on it starts it again.
class WheelParticlesCollision : public WheelSpray {
public:
    void OnCollisionStay2D(engine::Collision2D& collision) override;
    void OnCollisionExit2D(engine::Collision2D& collision) override;
};
