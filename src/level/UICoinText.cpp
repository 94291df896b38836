/*
 * Reads the stored coin total afresh at each call and writes it as digits, 0 when none is stored.
 */
#include "level/UICoinText.h"

#include "platform/services/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "progress/PreferenceKeys.h"

using namespace engine;

void UICoinText::UpdateCoinCount() {
    if (auto* label = GetComponent<Text>()) label->text = std::to_string(PlayerPrefs::GetInt(prefs::CoinCount, 0));
}
