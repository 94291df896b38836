/*
 * Keeps an indicator's picture in step with its toggle and sends taps to the scroller. A tap does
 * not set the toggle here; that is left to the scroller.
 */
#include "menus/PaginationToggle.h"

#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/PagedScroller.h"
#include "platform/ui/Toggle.h"

using namespace engine;

void PaginationToggle::Awake() {
    if (auto* image = GetComponent<Image>()) thisImage_ = image->ref<Image>();
    if (auto* toggle = GetComponent<Toggle>()) {
        thisToggle_ = toggle->ref<Toggle>();
        toggle->onValueChanged.AddListener([self = ref<PaginationToggle>()](bool on) {
            if (PaginationToggle* dot = self.get()) dot->ValueChanged(on);
        });
        // A toggle that is already on sends no change notice, so its picture is set by hand.
        if (toggle->isOn()) ValueChanged(true);
    } else {
        Log::Write("PaginationToggle on '" + gameObject().name() + "' has no Toggle");
    }
    // Counted from 0: the third indicator gets page 2, so indicators must stand in page order with
    // no other sibling before them.
    Page = transform().GetSiblingIndex();
}

void PaginationToggle::ValueChanged(bool on) {
    if (Image* image = thisImage_.get()) image->sprite = on ? spriteOn : spriteOff;
}

void PaginationToggle::OnPointerClick(const PointerEventData& /*data*/) {
    if (PagedScroller* scroller = hss.get()) scroller->GoToPage(Page);
}
