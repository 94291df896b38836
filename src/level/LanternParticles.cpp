/*
 * Update runs the cooldown down, and the first truck touch after it has run out plays the
 * particles and starts it again.
 */
#include "level/LanternParticles.h"

#include "level/TruckContact.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision2D.h"

using namespace engine;

void LanternParticles::Awake() {
    auto* emitter = GetComponentInChildren<ParticleSystem>(true);
    if (!emitter) {
        Log::Write("Sky Particles are missing?");
        return;
    }
    particles_ = emitter->ref<ParticleSystem>();
    emitter->Stop();
}

void LanternParticles::Update() { cooldown_ -= Time::deltaTime(); }

void LanternParticles::OnCollisionEnter2D(Collision2D& collision) {
    // A touch refused here does not restart the wait: with 2 s, touches at 5, 6 and 7.5 s sparkle
    // at 5 and 7.5.
    if (!IsTruck(collision.collider()) || cooldown_ > 0) return;
    cooldown_ = cooldownDuration;
    if (particles_) particles_->Play();
}
