/*
 * Awake wires the click to Open, through the parental gate if asked; Start then removes a banner
 * meant for another platform's store.
 */
#include "menus/NewGameButton.h"

#include "menus/ParentalGateDoor.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/PagedScroller.h"

using namespace engine;

void NewGameButton::Awake() {
    auto* button = GetComponent<Button>();
    if (!button) {
        Log::Write("NewGameButton on '" + gameObject().name() + "' has no Button");
        return;
    }
    // The gate may answer after the button is gone, so the reference is checked again before Open.
    button->onClick.AddListener([self = ref<NewGameButton>()] {
        NewGameButton* b = self.get();
        if (!b) return;
        if (b->askParentalGate) menus::OpenThroughParentalGate(b->gameObject().name(), [self] {
                if (NewGameButton* passed = self.get()) passed->Open();
            });
        else b->Open();
    });
}

bool NewGameButton::InThisPlatformsStore() const {
    // rfind from position 0 tests only the start of the link. The default market link gives false,
    // which matches everywhere except iOS.
    const bool iosStore = storeLink.rfind("itms-apps:", 0) == 0 || storeLink.rfind("https://apps.apple.com", 0) == 0;
    return iosStore == (Application::platform() == "iOS");
}

void NewGameButton::Start() {
    if (!onlyOnItsPlatform || InThisPlatformsStore()) return;
    if (auto* scroller = GetComponentInParent<PagedScroller>()) {
        // Its page: the one of its parents that is a page of the scroller.
        const auto pages = scroller->pages();
        // Climbs from the button itself, so the nearest enclosing page is the one removed.
        for (Transform* t = &transform(); t; t = t->parent())
            for (size_t i = 0; i < pages.size(); ++i)
                if (pages[i] == &t->gameObject()) {
                    scroller->RemovePage(static_cast<int>(i));
                    // Leaves at once: the page list was read before the removal, so its indices no
                    // longer hold.
                    return;
                }
    }
    gameObject().SetActive(false);  // on no scroller's page: the banner alone goes
}

void NewGameButton::Open() {
    if (id.empty()) Log::Write("NewGameButton '" + gameObject().name() + "' has no store identifier");
    else Application::OpenURL(storeLink + id);
}
