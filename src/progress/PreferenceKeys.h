#pragma once

// Every key of the preference store, with the default a reader gets when it is absent. Names are
// case-sensitive and stored as written.
namespace prefs {
inline constexpr const char* CoinCount = "CoinCount";                // int, 0: the child's coin total
inline constexpr const char* SelectedTheme = "SelectedTheme";        // string, "": theme of the levels played
inline constexpr const char* SelectedCar = "SelectedCar";            // int, 1: the chosen truck, 1 to 9
inline constexpr int SelectedCarDefault = 1;
inline constexpr const char* SpinWheelUsed = "SpinWheelUsed";        // int, 0: 1 while the next level is a kid-car ride
inline constexpr const char* KidCarSelected = "KidCarSelected";      // string, "": "Car1" ... "Car8"
inline constexpr const char* KidCarSelectedSpin = "KidCarSelectedSpin";  // int, 0: the won kid car, 1 to 8
inline constexpr const char* LastScene = "LastScene";                // string, "ThemeSelect": where side pages return
inline constexpr const char* LastSceneDefault = "ThemeSelect";
inline constexpr const char* MoreAppsClicks = "MoreAppsClicks";      // int, 0
inline constexpr const char* MoreAppsShuffle = "MoreAppsShuffle";    // presence
inline constexpr const char* RateMenusIOS = "RateMenusIOS";          // int, 0
inline constexpr const char* RateParentsPageIOS = "RateParentsPageIOS";  // presence
inline constexpr const char* DateInitialized = "DateInitialized";    // date-time text, absent
inline constexpr const char* SpinWheelDate = "SpinWheelDate";        // date-time text, absent: 1/1/2008 1:01:01 AM
inline constexpr const char* CurrPageNumber = "CurrPageNumber";      // int, 0: car selection page
inline constexpr const char* CurrThemeNumber = "CurrThemeNumber";    // int, 0: theme selection page
inline constexpr const char* MusicOn = "MusicOn";                    // int, 1: the menu tune is heard (the parents page's switch)
inline constexpr const char* SoundsOn = "SoundsOn";                  // int, 1: the game's other sounds are heard
}  // namespace prefs
