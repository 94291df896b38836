/*
 * Creates the vehicle once, in Awake, from the template that ChosenTemplate derives from the
 * stored preferences; playerCar stays empty if that template cannot be loaded.
 */
#include "level/GameplayManager.h"

#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/World.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Resources.h"
#include "progress/PreferenceKeys.h"
#include "progress/StoredTruck.h"

using namespace engine;

// Stored truck 3 gives MonsterTrucks/MonsterTruck3; with SpinWheelUsed at 1 the truck number is
// ignored and the stored kid car name is appended to KidCars/Kid.
std::string GameplayManager::ChosenTemplate() {
    if (PlayerPrefs::GetInt(prefs::SpinWheelUsed) == 1) return "KidCars/Kid" + PlayerPrefs::GetString(prefs::KidCarSelected);
    return "MonsterTrucks/MonsterTruck" + std::to_string(prefs::StoredTruck());
}

void GameplayManager::Awake() {
    std::string path = ChosenTemplate();
    // A kid-car ride does not use the truck number, so a bad one is not reported then.
    if (PlayerPrefs::GetInt(prefs::SpinWheelUsed) != 1)
        if (std::optional<int> stored = prefs::StoredTruckMistake())
            Log::Write("The stored truck number " + std::to_string(*stored) + " names no truck (1 to " +
                       std::to_string(prefs::kTrucks) + "): the level starts with truck 1");
    auto prefab = Resources::Load<Prefab>(path);
    if (!prefab) {
        Log::Write("No vehicle template " + path + "; the level starts without a truck");
        return;
    }
    if (GameObject* car = world().Instantiate(*prefab, transform().position())) playerCar_ = car->ref();
}

void GameplayManager::ChangeScene(std::string sceneName) { world().scenes().LoadScene(sceneName); }
