/*
 * Enters the zone components in the registry under text names, together with the fields that can
 * be set by name. The names are plain strings, so renaming a class or member in C++ does not
 * change them.
 */
#include "zones/ZoneComponents.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/content/Registry.h"
#include "platform/render/SpriteRenderer.h"
#include "zones/MudTrigger.h"
#include "zones/RainTrigger.h"
#include "zones/SandstormTrigger.h"
#include "zones/SkyParticles.h"
#include "zones/SnowTrigger.h"
#include "zones/WheelParticles.h"
#include "zones/WheelParticlesCollision.h"
#include "zones/ZoneExtent.h"

using namespace engine;

void RegisterZoneComponents() {
    auto& r = Registry::Get();
    // No fields are registered for the three weather zones, so their ceilings are not settable by
    // name here and start from the header defaults.
    r.Add<RainTrigger>("RainTrigger");
    r.Add<SnowTrigger>("SnowTrigger");
    r.Add<SandstormTrigger>("SandstormTrigger");
    r.Add<SkyParticles>("SkyParticles");
    // The emitter belongs to the WheelSpray base but is registered for each derived class
    // separately, here and for WheelParticlesCollision.
    r.Add<WheelParticles>("WheelParticles")
        .Field("waterParticles", &WheelParticles::waterParticles)
        .Field("gScale", &WheelParticles::gScale)
        .Field("drag", &WheelParticles::drag);
    r.Add<MudTrigger>("MudTrigger");
    r.Add<WheelParticlesCollision>("WheelParticlesCollision").Field("waterParticles", &WheelParticlesCollision::waterParticles);
    r.Add<ZoneExtent>("ZoneExtent")
        .Field("length", &ZoneExtent::length)
        .Field("surface", &ZoneExtent::surface)
        .Field("farEnd", &ZoneExtent::farEnd);
}
