/*
 * Changes how wheels move inside a zone and decides when the rear one sprays. Entry and exit act
 * on any wheel, while the spray is judged again at every contact step.
 */
#include "zones/WheelParticles.h"

#include <cmath>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace engine;

namespace {
void SetWheel(Collider2D& wheel, float gravityScale, float drag) {
    if (Rigidbody2D* body = wheel.attachedRigidbody()) {
        body->SetGravityScale(gravityScale);
        body->SetDrag(drag);
    }
}
}  // namespace

void WheelParticles::Entered(Collider2D& other) {
    if (other.CompareTag("Wheel")) SetWheel(other, gScale, drag);
}

void WheelParticles::Staying(Collider2D& other) {
    if (!other.CompareTag("Wheel") || other.name() != kRearWheelName || !waterParticles) return;
    Rigidbody2D* spinning = SpinningWheel();
    // The spin may come from a different wheel than `other`. Both directions count: 250 and -250
    // spray, exactly 200 does not.
    if (spinning && std::fabs(spinning->angularVelocity()) > kSpraySpin)
        Throw(other.transform());
    else
        StopSpray();
}

void WheelParticles::Exited(Collider2D& other) {
    if (!other.CompareTag("Wheel")) return;
    // Back to the truck's own values even when the wheel is still inside an overlapping area.
    SetWheel(other, kWheelGravityScale, kWheelDrag);
    // If the rear wheel is still inside, its next Staying call can start the spray again.
    StopSpray();
}
