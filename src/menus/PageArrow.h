#pragma once
#include "platform/core/Component.h"

namespace engine {
class PagedScroller;
}

// A picker's previous- or next-page arrow (its button, bound in the scene, turns the scroller):
// shown only while there is a page that way, so the first page has no arrow back.
class PageArrow : public engine::Component {
public:
    engine::Ref<engine::PagedScroller> scroller;
    int direction = 1;  // -1: the previous page, 1: the next

    void LateUpdate() override;
};
