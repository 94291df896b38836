#include "app/NewGame.h"

#include <random>
#include <string>

#include "app/SandboxComponents.h"
#include "audio/SoundManager.h"
#include "parents/ParentalGate.h"
#include "platform/core/Random.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/PreferenceKeys.h"
#include "progress/UserData.h"

void NewGame(const Options& options) {
    UserData::instance = nullptr;
    SoundManager::instance = {};
    ParentalGate::ForgetWrongAnswers();
    std::random_device entropy;
    engine::Random::InitState(options.seed ? *options.seed : (static_cast<uint64_t>(entropy()) << 32) | entropy());

    // The test track drives the vehicle asked for; its horn follows the stored number as in a level.
    // A level drives it as the game would: the chosen truck, or the kid car as a kid-car ride.
    VehicleSpawner::overrideTemplate.clear();
    if (options.truck) {
        VehicleSpawner::overrideTemplate = "MonsterTrucks/MonsterTruck" + std::to_string(*options.truck);
        engine::PlayerPrefs::SetInt(prefs::SelectedCar, *options.truck);
        if (engine::PlayerPrefs::GetInt(prefs::SpinWheelUsed) == 1) engine::PlayerPrefs::SetInt(prefs::SpinWheelUsed, 0);
    } else if (options.kidCar) {
        VehicleSpawner::overrideTemplate = "KidCars/KidCar" + std::to_string(*options.kidCar);
        engine::PlayerPrefs::SetInt(prefs::KidCarSelectedSpin, *options.kidCar);
        engine::PlayerPrefs::SetString(prefs::KidCarSelected, "Car" + std::to_string(*options.kidCar));
        engine::PlayerPrefs::SetInt(prefs::SpinWheelUsed, 1);
    }
}
