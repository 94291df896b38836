#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {
class Image;
class PagedScroller;
class Toggle;
}  // namespace engine

// One page indicator of a picker: it shows `spriteOn` while its toggle is on (the scroller turns
// the toggle of the current page on) and `spriteOff` otherwise, and a tap on it turns the scroller
// to its page, its place among its siblings.
class PaginationToggle : public engine::Component, public engine::PointerClickHandler {
public:
    std::string spriteOn;
    std::string spriteOff;
    int Page = 0;
    engine::Ref<engine::PagedScroller> hss;  // may be empty: then a tap does nothing here

    void Awake() override;
    void ValueChanged(bool on);
    void OnPointerClick(const engine::PointerEventData& data) override;

private:
    engine::Ref<engine::Toggle> thisToggle_;
    engine::Ref<engine::Image> thisImage_;
};
