/*
 * Makes the particle system and the animator available to content, and installs the loader that
 * turns a path into an animator controller. Nearly all members are filled straight by name, but
 * the animator's controller has a reader of its own because it comes either as a path or as an
 * inline object. Both forms end in Animator::SetController, which looks up the tracks' objects at
 * once, so the objects a controller names must exist by the time ReadController runs.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ParticleSettingsReader.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/content/ContentError.h"
#include "platform/content/Registry.h"
#include "platform/render/Sprite.h"
#include "platform/services/Resources.h"

using namespace engine;
using nlohmann::json;

namespace {
// The strings beside the enumerators are the words content uses, and they need not match: "Alpha"
// selects BlendMode::Premultiplied. Of the fields here, maxParticles alone is given a range, 0 to
// 10000.
void RegisterParticleSystem() {
    Registry::Get()
        .Add<ParticleSystem>("ParticleSystem")
        .Field("sprite", &ParticleSystem::sprite)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("angularVelocity", &ParticleSystem::angularVelocity)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Enum("simulationSpace", &ParticleSystem::simulationSpace,
              {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}})
        .Field("maxParticles", &ParticleSystem::maxParticles, Range{0, 10000})
        .Field("flipX", &ParticleSystem::flipX)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("sortingOrder", &ParticleSystem::sortingOrder)
        .Enum("blend", &ParticleSystem::blend, {{"Alpha", BlendMode::Premultiplied}, {"Additive", BlendMode::Additive}})
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Stop", &ParticleSystem::Stop)
        .Operation("Clear", &ParticleSystem::Clear);
}

// "controller": a file under content/animations/ by path, or the same format inline.
void ReadController(Animator& animator, const json& j, const LoadContext& ctx) {
    std::shared_ptr<const AnimatorController> controller;
    if (j.is_string()) {
        std::string path = j.get<std::string>();
        // A loader error is raised again through ctx, which adds the place in the content that
        // asked for the controller. A null result without an exception is a separate case,
        // reported below.
        try {
            controller = Resources::Load<AnimatorController>(path);
        } catch (const ContentError& e) {
            ctx.Fail(e.what());
        }
        // For the path "Panel/Open" the message names content/animations/Panel/Open.json.
        if (!controller) ctx.Fail("no animator controller " + path + " (content/animations/" + path + ".json)");
    } else if (j.is_object()) {
        controller = AnimatorController::FromJson(j, "", ctx);  // its errors already name the file
    } else {
        ctx.Fail("expected a controller's path under animations/, or the controller itself");
    }
    // Passing ctx on lets binding errors name the content being loaded, and lets track paths that
    // start with "/" reach other objects of that content.
    animator.SetController(std::move(controller), &ctx);
}

// SetBool has no operation here, so content bindings steer an animator by triggers or Play, while
// its bools are set from code.
void RegisterAnimator() {
    Registry::Get()
        .Add<Animator>("Animator")
        .Custom("controller", ReadController)
        .Enum("updateMode", &Animator::updateMode,
              {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}})
        .Field("speed", &Animator::speed)
        .Operation("SetTrigger", &Animator::SetTrigger)
        .Operation("ResetTrigger", &Animator::ResetTrigger)
        .Operation("Play", &Animator::Play);
}
}  // namespace

void RegisterAnimComponents() {
    RegisterParticleSystem();
    RegisterAnimator();
    // ReadController depends on this for controllers given by path, so the call belongs with the
    // registration.
    AnimatorController::InstallResourceLoader();
}
