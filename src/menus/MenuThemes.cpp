/*
 * Turns a page number or the stored choice into a world name, falling back to kThemes[0].
 */
#include "menus/MenuThemes.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/PreferenceKeys.h"

namespace menus {

bool IsTheme(const std::string& name) {
    return worlds::IsWorld(name);
}

std::string ThemeForPage(int page) {
    return page >= 0 && page < static_cast<int>(kThemes.size()) ? kThemes[static_cast<size_t>(page)] : kThemes[0];
}

std::string PlayedTheme(bool say) {
    std::string stored = engine::PlayerPrefs::GetString(prefs::SelectedTheme);
    if (IsTheme(stored)) return stored;
    // A missing choice falls back silently; only a non-empty name that is no world is logged, and
    // only when asked.
    if (say && !stored.empty()) engine::Log::Write("SelectedTheme '" + engine::Log::Excerpt(stored) + "' is no world; the menus play Usa");
    return kThemes[0];
}

}  // namespace menus
