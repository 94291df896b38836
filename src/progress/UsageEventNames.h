#pragma once

// The usage events the game reports: one select-content event with one named parameter whose value
// is a short lower-case text.
namespace usage {
inline constexpr const char* GameplayButtonClicked = "gameplay_button_clicked";          // "pause_button"
inline constexpr const char* PausePanelButtonClicked = "pause_panel_button_clicked";     // menu_button, replay_button, play_button
inline constexpr const char* CompletedPanelButtonClicked = "completed_panel_button_clicked";  // menu_button, replay_button, next_button
inline constexpr const char* ThemeSelected = "theme_selected";                           // the theme's name, lower-cased
inline constexpr const char* CarSelected = "car_selected";                               // "car" + number
inline constexpr const char* BackButtonClicked = "back_button_clicked";                  // "cars_selection_page_back_button"
inline constexpr const char* Level8Selected = "level8_selected";                         // the theme's name, lower-cased
inline constexpr const char* FooterButtonClicked = "footer_button_clicked";              // info_button, more_apps_button, rate_button
inline constexpr const char* SpinWheel = "spin_wheel";                                   // "daily"
}  // namespace usage
