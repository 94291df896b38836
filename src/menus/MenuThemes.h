#pragma once
#include <array>
#include <string>

#include "progress/Worlds.h"

// The worlds in the page order of the world scroller, and the theme the menus play.
namespace menus {

inline constexpr const std::array<const char*, 6>& kThemes = worlds::kAll;

bool IsTheme(const std::string& name);
// The world of a page of the world scroller; "Usa" for any page that is none.
std::string ThemeForPage(int page);
// The stored "SelectedTheme" when it names a world; otherwise "Usa", so that a damaged or missing
// choice still gives a level grid that starts levels. `say` logs a stored name that is no world.
std::string PlayedTheme(bool say = false);

}  // namespace menus
