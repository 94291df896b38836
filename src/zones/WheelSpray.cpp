/*
 * Finds the emitter and the deciding wheel, then places, mirrors and plays the spray for the
 * derived classes, which choose when. Either may be absent: without an emitter nothing is thrown,
 * and without a wheel the spray is not mirrored.
 */
#include "zones/WheelSpray.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"

using namespace engine;

void WheelSpray::Start() {
    if (!waterParticles)
        if (auto* emitter = GetComponentInChildren<ParticleSystem>()) waterParticles = emitter->ref<ParticleSystem>();
    // Silent until a derived class calls Throw.
    if (waterParticles) waterParticles->Stop();
    wheel = FindWheel();
    if (!wheel) Log::Write("No object tagged Wheel for the spray of " + gameObject().name());
}

Ref<Rigidbody2D> WheelSpray::FindWheel() const {
    GameObject* found = world().FindWithTag("Wheel");
    Rigidbody2D* body = found ? found->GetComponent<Rigidbody2D>() : nullptr;
    return body ? body->ref<Rigidbody2D>() : Ref<Rigidbody2D>{};
}

Rigidbody2D* WheelSpray::SpinningWheel() {
    // Searches the world only while no wheel is held, so the choice stays the same between calls.
    if (!wheel) wheel = FindWheel();
    return wheel.get();
}

void WheelSpray::Throw(const Transform& rearWheel) {
    ParticleSystem* spray = waterParticles.get();
    if (!spray) return;
    Rigidbody2D* spinning = SpinningWheel();
    // A spin of 90 gives an x scale of -1; a spin of 0 or -90 gives 1.
    const bool turningBack = spinning && spinning->angularVelocity() > 0;
    spray->transform().SetLocalScale({turningBack ? -1.0f : 1.0f, 1, 1});
    spray->Play();
    spray->transform().SetPosition(rearWheel.position());
}

void WheelSpray::StopSpray() {
    if (waterParticles) waterParticles->Stop();
}
