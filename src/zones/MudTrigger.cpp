/*
 * Hands the contacts of one trigger area to the zone component found once, at creation. It filters
 * nothing itself: the zone checks the tags, and several areas may feed the same zone.
 */
#include "zones/MudTrigger.h"

#include "platform/core/Log.h"
#include "zones/WheelParticles.h"

using namespace engine;

void MudTrigger::Awake() {
    if (auto* zone = GetComponentInParent<WheelParticles>()) {
        parent = zone->ref<WheelParticles>();
        return;
    }
    // Without one the area lets every contact pass.
    Log::Write("Parent for MudTrigger is missing WheelParticles script");
}

void MudTrigger::OnTriggerEnter2D(Collider2D& other) {
    if (parent) parent->Entered(other);
}

void MudTrigger::OnTriggerStay2D(Collider2D& other) {
    if (parent) parent->Staying(other);
}

void MudTrigger::OnTriggerExit2D(Collider2D& other) {
    if (parent) parent->Exited(other);
}
