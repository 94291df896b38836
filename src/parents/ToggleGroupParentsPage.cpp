/*
 * Shows the pages whose tabs are on and hides the rest, pairing the two lists by index.
 */
#include "parents/ToggleGroupParentsPage.h"

#include "parents/SidePage.h"
#include "platform/core/Log.h"
#include "platform/ui/Toggle.h"

using namespace engine;

void ToggleGroupParentsPage::Awake() {
    // With 3 tabs and 2 pages, ShowCurrent's loop stops after index 1, so the third tab has no
    // effect.
    if (pages.size() < toggles.size())
        Log::Write("ToggleGroupParentsPage on '" + gameObject().name() + "' has " + std::to_string(toggles.size()) + " tabs but " +
                   std::to_string(pages.size()) + " pages; the tabs without a page show nothing");
}

void ToggleGroupParentsPage::ShowCurrent() {
    parents::PlaySlideSound();
    for (size_t i = 0; i < toggles.size() && i < pages.size(); ++i) {
        Toggle* tab = toggles[i].get();
        GameObject* page = pages[i].get();
        // A pair with a missing half is skipped.
        if (tab && page) page->SetActive(tab->isOn());
    }
}
