/*
 * Builds JSON snapshots of the weather passes, the wheels and the particle emitters. Each report
 * reads the live components at the moment of the call and changes none of them. With nothing to
 * show, a report is an empty object or array, not null.
 */
#include "zones/ZoneReport.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "zones/effects/D2FogsNoiseTexPE.h"
#include "zones/effects/D2FogsPE.h"
#include "zones/effects/D2RainsFastPE.h"
#include "zones/effects/D2RainsPE.h"
#include "zones/effects/D2SnowsPE.h"

using namespace engine;
using nlohmann::json;

namespace {
// The member pointer lets one template read a differently named float from each pass type. A pass
// the camera lacks leaves its key out, so an absent key is not the same as "enabled": false.
template <class Pass>
void AddPass(json& out, const GameObject& camera, const char* type, const char* field, float Pass::*value) {
    if (const Pass* pass = camera.GetComponent<Pass>()) out[type] = {{"enabled", pass->enabled()}, {field, pass->*value}};
}

// Goes depth first, an object before its children. A tagged object without a Rigidbody2D is left
// out, yet its children are still visited.
void AddWheels(json& out, const Transform& t) {
    const GameObject& o = t.gameObject();
    if (o.CompareTag("Wheel"))
        if (const auto* body = o.GetComponent<Rigidbody2D>())
            out.push_back({{"name", o.name()}, {"gravityScale", body->gravityScale()}, {"drag", body->drag()}});
    for (const Transform* child : t.children()) AddWheels(out, *child);
}
}  // namespace

json WeatherEffectsReport() {
    json effects = json::object();
    const Camera* camera = Camera::main();
    if (!camera) return effects;
    const GameObject& o = camera->gameObject();
    // Density is declared in RainEffect, so this pointer has the type of that base; naming the
    // pass in the template argument lets it convert.
    AddPass<D2RainsPE>(effects, o, "D2RainsPE", "Density", &D2RainsPE::Density);
    AddPass<D2SnowsPE>(effects, o, "D2SnowsPE", "ParticleMultiplier", &D2SnowsPE::ParticleMultiplier);
    AddPass<D2FogsNoiseTexPE>(effects, o, "D2FogsNoiseTexPE", "Density", &D2FogsNoiseTexPE::Density);
    // Scenes may place these two themselves; no zone drives them.
    AddPass<D2FogsPE>(effects, o, "D2FogsPE", "Density", &D2FogsPE::Density);
    AddPass<D2RainsFastPE>(effects, o, "D2RainsFastPE", "Density", &D2RainsFastPE::Density);
    return effects;
}

json WheelsReport(const GameObject& player) {
    json wheels = json::array();
    // The wheels hang beside the chassis, under the vehicle's root.
    const Transform* root = &player.transform();
    while (root->parent()) root = root->parent();
    // For a player without a parent the root is the player itself.
    AddWheels(wheels, *root);
    return wheels;
}

json ParticlesReport(World& world) {
    json particles = json::array();
    // Components waiting to be destroyed can still be in this list, hence the destroyPending test.
    for (const auto& c : world.allComponents())
        if (const auto* emitter = dynamic_cast<const ParticleSystem*>(c.get()); emitter && !c->destroyPending())
            particles.push_back({{"name", emitter->gameObject().name()}, {"playing", emitter->isPlaying()}});
    return particles;
}
