/*
 * Turns ground-sensor events into the truck's landing call and its isGrounded flag, which
 * CarControllerNew needs to be true before it drives the wheels.
 */
#include "driving/GroundedChecker.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"

using namespace engine;

namespace {
bool IsGround(Collider2D& other) { return other.CompareTag("Ground"); }
}  // namespace

void GroundedChecker::Awake() {
    if (!carController) Log::Write("GroundedChecker on " + gameObject().name() + " has no carController");
}

void GroundedChecker::OnTriggerEnter2D(Collider2D& other) {
    if (IsGround(other) && carController) carController->UnlockRotation();
}

void GroundedChecker::OnTriggerStay2D(Collider2D& other) {
    // Repeating this matters on a seam: leaving one ground collider clears the flag, and contact
    // with the next sets it again.
    if (IsGround(other) && carController) carController->isGrounded = true;
}

void GroundedChecker::OnTriggerExit2D(Collider2D& other) {
    if (IsGround(other) && carController) carController->isGrounded = false;
}
