/*
 * Both functions share one range test, so they cannot disagree: for a stored 12,
 * StoredTruckMistake gives 12 and StoredTruck gives SelectedCarDefault.
 */
#include "progress/StoredTruck.h"

#include "platform/services/PlayerPrefs.h"
#include "progress/PreferenceKeys.h"

namespace prefs {

std::optional<int> StoredTruckMistake() {
    const int car = engine::PlayerPrefs::GetInt(SelectedCar, SelectedCarDefault);
    if (car >= 1 && car <= kTrucks) return std::nullopt;
    return car;
}

int StoredTruck() { return StoredTruckMistake() ? SelectedCarDefault : engine::PlayerPrefs::GetInt(SelectedCar, SelectedCarDefault); }

}  // namespace prefs
