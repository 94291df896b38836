#pragma once
#include <optional>

// The truck the child chose ("SelectedCar", 1 to 9). A stored number outside that range (a file
// edited by hand, or written by another version) means the first truck.
namespace prefs {
inline constexpr int kTrucks = 9;
int StoredTruck();
// The stored number when it names no truck; nothing when it is absent or names one.
std::optional<int> StoredTruckMistake();
}  // namespace prefs
