/*
 * Turns a click into a store page, by way of the parental gate when askParentalGate is set.
 */
#include "menus/NewGameButton.h"

#include "menus/ParentalGateDoor.h"
#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"

using namespace engine;

void NewGameButton::Awake() {
    auto* button = GetComponent<Button>();
    if (!button) {
        Log::Write("NewGameButton on '" + gameObject().name() + "' has no Button");
        return;
    }
    // The listener holds a reference instead of `this`, since the component may be gone by the
    // time of the click. The gate's answer comes later still, so it is looked up again there.
    button->onClick.AddListener([self = ref<NewGameButton>()] {
        NewGameButton* b = self.get();
        if (!b) return;
        if (b->askParentalGate) menus::OpenThroughParentalGate(b->gameObject().name(), [self] {
                if (NewGameButton* passed = self.get()) passed->Open();
            });
        else b->Open();
    });
}

void NewGameButton::Open() {
    if (id.empty()) Log::Write("NewGameButton '" + gameObject().name() + "' has no store identifier");
    else Application::OpenURL(storeLink + id);
}
