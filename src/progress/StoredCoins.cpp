/*
 * Reads and raises the coin total in the player preferences, passing the same bounds, 0 to
 * kMostCoins, on both paths; a read clamps only what it returns and leaves the stored number
 * alone.
 */
#include "progress/StoredCoins.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/PlayerPrefs.h"
#include "progress/PreferenceKeys.h"

namespace prefs {

std::int32_t StoredCoins() {
    const std::int32_t stored = engine::PlayerPrefs::GetInt(CoinCount, 0);
    const std::int32_t shown = std::clamp(stored, 0, kMostCoins);
    static std::int32_t said = 0;  // the last number out of range that the log told of
    // A stored -5 returns 0 and is logged once, then stays quiet until another number out of range
    // turns up.
    if (shown != stored && stored != said) {
        said = stored;
        engine::Log::Write("CoinCount " + std::to_string(stored) + " is outside 0 to " + std::to_string(kMostCoins) +
                           "; the coin total counts as " + std::to_string(shown));
    }
    return shown;
}

std::int32_t AddCoins(std::int32_t coins) { return engine::PlayerPrefs::AddInt(CoinCount, coins, 0, kMostCoins); }

}  // namespace prefs
