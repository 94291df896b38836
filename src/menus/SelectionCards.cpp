/*
 * Runs the truck and world cards: Awake shows a card as unlocked and makes its select button call
 * Choose, where each kind of card saves its choice through the hub and asks for the next picker.
 */
#include "menus/SelectionCards.h"

#include "menus/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

using namespace engine;

// Looks the hub up by tag and remembers it. A failed search leaves the reference empty, so a hub
// that appears after the card's Awake is still found at the click.
UIManager* SelectionCard::Hub() {
    if (!uiManager_) {
        GameObject* tagged = world().FindWithTag("UIManager");
        if (auto* hub = tagged ? tagged->GetComponent<UIManager>() : nullptr) uiManager_ = hub->ref<UIManager>();
    }
    return uiManager_.get();
}

void SelectionCard::Awake() {
    if (!Hub()) Log::Write("No UIManager for the card '" + gameObject().name() + "'");
    Unlock();
    Button* button = selectButton ? selectButton->GetComponent<Button>() : nullptr;
    if (!button) {
        Log::Write("The card '" + gameObject().name() + "' has no select button");
        return;
    }
    button->onClick.AddListener([self = ref<SelectionCard>()] {
        SelectionCard* card = self.get();
        // A second tap while the next picker is on its way changes nothing.
        if (!card || card->world().scenes().loadPending()) return;
        if (UIManager* hub = card->Hub()) card->Choose(*hub);
    });
}

// Also run by Awake, and harmless to repeat: it sets fixed states and refreshes the coin display.
void SelectionCard::Unlock() {
    if (GameObject* lock = lockGO.get()) lock->SetActive(false);
    if (GameObject* button = selectButton.get()) button->SetActive(true);
    if (UIManager* hub = Hub()) hub->UpdateCoinCount();
}

void ThemeSelectionManager::Choose(UIManager& hub) {
    // Saved before the next scene is asked for, since the level grid picks its world from the
    // stored theme as it is created.
    hub.SaveThemeSelection();
    hub.LoadLevelSelect();
}

void CarSelectionManager::Choose(UIManager& hub) {
    Log::Write("test *****");
    hub.SaveCarSelection();
    hub.LoadThemeSelect();
}
