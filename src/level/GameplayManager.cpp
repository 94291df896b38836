#include "level/GameplayManager.h"

#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/World.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/Resources.h"
#include "progress/PreferenceKeys.h"

using namespace engine;

std::string GameplayManager::ChosenTemplate() {
    if (PlayerPrefs::GetInt(prefs::SpinWheelUsed) == 1) return "KidCars/Kid" + PlayerPrefs::GetString(prefs::KidCarSelected);
    int car = PlayerPrefs::GetInt(prefs::SelectedCar, prefs::SelectedCarDefault);
    if (car < 1 || car > 9) return {};
    return "MonsterTrucks/MonsterTruck" + std::to_string(car);
}

void GameplayManager::Awake() {
    std::string path = ChosenTemplate();
    if (path.empty()) {
        Log::Write("No vehicle for the stored car number " + std::to_string(PlayerPrefs::GetInt(prefs::SelectedCar, 1)));
        return;
    }
    auto prefab = Resources::Load<Prefab>(path);
    if (!prefab) {
        Log::Write("No vehicle template " + path + "; the level starts without a truck");
        return;
    }
    if (GameObject* car = world().Instantiate(*prefab, transform().position())) playerCar_ = car->ref();
}

void GameplayManager::ChangeScene(std::string sceneName) { world().scenes().LoadScene(sceneName); }
