/*
 * Ties an emitter to the coin sensor's entry and exit. Other colliders, such as the wheels, change
 * nothing, and without an emitter the contacts are ignored.
 */
#include "zones/SkyParticles.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"

using namespace engine;

void SkyParticles::Awake() {
    if (auto* emitter = GetComponent<ParticleSystem>()) particles = emitter->ref<ParticleSystem>();
    if (!particles) {
        Log::Write("Sky Particles are missing?");
        return;
    }
    // Keeps the emitter still until the first entry, even if the scene had it playing.
    particles->Stop();
}

void SkyParticles::OnTriggerEnter2D(Collider2D& other) {
    if (other.CompareTag("CoinTrigger") && particles) particles->Play();
}

void SkyParticles::OnTriggerExit2D(Collider2D& other) {
    if (other.CompareTag("CoinTrigger") && particles) particles->Stop();
}
