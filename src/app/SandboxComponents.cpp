/*
 * Provides two components for test scenes: one counts tagged objects entering its trigger in a
 * stored preference, the other creates a vehicle from a prefab as it awakes.
 */
#include "app/SandboxComponents.h"

#include "platform/content/Registry.h"
#include "platform/physics/Collider2D.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/World.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Resources.h"

using namespace engine;

void TriggerCounter::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().CompareTag(countedTag)) return;
    // The count goes on from the stored value, so it is not reset when a scene loads.
    PlayerPrefs::SetInt(preferenceKey, PlayerPrefs::GetInt(preferenceKey) + 1);
}

void TriggerCounter::Register() {
    Registry::Get()
        .Add<TriggerCounter>("TriggerCounter")
        .Field("countedTag", &TriggerCounter::countedTag)
        .Field("preferenceKey", &TriggerCounter::preferenceKey);
}

void VehicleSpawner::Awake() {
    // The override is shared by all spawners, and NewGame sets it before the first scene loads.
    const std::string& path = overrideTemplate.empty() ? templatePath : overrideTemplate;
    auto prefab = Resources::Load<Prefab>(path);
    if (!prefab) {
        // A missing template is only logged, and the scene goes on without this vehicle.
        Log::Write("VehicleSpawner: no vehicle template " + path);
        return;
    }
    world().Instantiate(*prefab, transform().position());
}

void VehicleSpawner::Register() {
    Registry::Get().Add<VehicleSpawner>("VehicleSpawner").Field("templatePath", &VehicleSpawner::templatePath);
}
