/*
 * Turns solid contact into spray. Throw is repeated at each contact step, so the emitter keeps up
 * with the moving wheel.
 */
#include "zones/WheelParticlesCollision.h"

#include "platform/physics/Collision2D.h"

using namespace engine;

void WheelParticlesCollision::OnCollisionStay2D(Collision2D& collision) {
    GameObject& other = collision.gameObject();
    if (other.CompareTag("Wheel") && other.name() == kRearWheelName) Throw(other.transform());
}

void WheelParticlesCollision::OnCollisionExit2D(Collision2D& collision) {
    if (collision.gameObject().CompareTag("Wheel")) StopSpray();
}
