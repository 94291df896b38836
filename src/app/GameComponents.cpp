/*
 * Runs the registration functions of the engine and of each game area in turn, so that scene files
 * can use their component types.
 */
#include "app/GameComponents.h"

#include "app/SandboxComponents.h"
#include "audio/AudioComponents.h"
#include "driving/DrivingComponents.h"
#include "level/LevelComponents.h"
#include "menus/MenuComponents.h"
#include "parents/ParentsComponents.h"
#include "platform/runtime/EngineComponents.h"
#include "zones/ZoneComponents.h"
#include "zones/effects/EffectComponents.h"

void RegisterGameComponents() {
    // The flag lasts as long as the process, so a second Game in the same process skips the
    // registrations.
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::RegisterEngineComponents();
    RegisterSoundManagerComponents();
    RegisterDrivingComponents();
    RegisterLevelComponents();
    RegisterEffectComponents();
    RegisterZoneComponents();
    RegisterMenuComponents();
    RegisterParentsComponents();
    TriggerCounter::Register();
    VehicleSpawner::Register();
}
