/*
 * Copies the stored coin total once per call; call again after it changes.
 */
#include "level/UICoinText.h"

#include "platform/ui/Text.h"
#include "progress/StoredCoins.h"

using namespace engine;

void UICoinText::UpdateCoinCount() {
    if (auto* label = GetComponent<Text>()) label->text = std::to_string(prefs::StoredCoins());
}
