#include "menus/PageArrow.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PagedScroller.h"

using namespace engine;

void PageArrow::LateUpdate() {
    PagedScroller* pages = scroller.get();
    if (!pages) return;
    const int target = pages->currentPage() + direction;
    const bool shown = target >= 0 && target < pages->pageCount();
    // A hidden arrow neither shows nor catches the finger: a swipe there reaches the scroller.
    for (Graphic* g : gameObject().GetComponentsInChildren<Graphic>())
        if (g->enabled() != shown) g->SetEnabled(shown);
    if (auto* button = GetComponent<Button>(); button && button->interactable() != shown) button->SetInteractable(shown);
}
