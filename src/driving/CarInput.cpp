/*
 * Looks up the truck once after a short wait, then turns each press into a change of intent or a
 * jump on it, followed by a picture sequence that runs on this component.
 */
#include "driving/CarInput.h"

#include "audio/SoundManager.h"
#include "platform/core/World.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/PreferenceKeys.h"
#include "progress/StoredTruck.h"

using namespace engine;

void CarInput::Start() { StartRoutine(FindTruck()); }

Routine CarInput::FindTruck() {
    co_await Seconds{0.3f};
    // If no truck exists by now the handle stays empty and the controls do nothing, as the search
    // is not repeated.
    auto* truck = world().FindObjectOfType<CarControllerNew>();
    carController = truck ? truck->ref<CarControllerNew>() : Ref<CarControllerNew>{};
}

void CarInput::Gas() {
    CarControllerNew* truck = carController.get();
    if (!truck) return;
    // The horn is optional: without a sound manager the truck still accelerates.
    if (auto* sound = SoundManager::instance.get()) {
        // The stored numbers are read afresh at every press; they count from 1.
        if (truck->isMonsterTruck)
            sound->PlayMonsterTruckHorn(prefs::StoredTruck() - 1);
        else
            sound->PlayKidCarHorn(PlayerPrefs::GetInt(prefs::KidCarSelectedSpin) - 1);
    }
    truck->Acceleration();
    StartRoutine(truck->ChangeSpriteAccSpd());
}

void CarInput::Brake() {
    CarControllerNew* truck = carController.get();
    if (!truck) return;
    truck->Brake();
    StartRoutine(truck->ChangeSpriteNormal());
}

void CarInput::ReleaseGasBrake() {
    CarControllerNew* truck = carController.get();
    if (!truck) return;
    // The intent drops to 0, so the next physics step coasts unless the Horizontal axis is held.
    truck->GasBrakeRelease();
    StartRoutine(truck->ChangeSpriteNormal());
}

void CarInput::Jump() {
    CarControllerNew* truck = carController.get();
    if (!truck) return;
    truck->CarJump();
    StartRoutine(truck->ChangeSpriteJump());  // the picture changes whether the jump was made or not
}
