#pragma once
#include "platform/ui/PointerEventData.h"

namespace engine {

// A component that implements one of these hears the pointer events routed to its object by the
// EventSystem (only while it is active and enabled). An event goes to the first object, from the
// topmost one under the pointer upward through its parents, that has a handler for it, so a tap on
// a button's label reaches the button.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Goes to the element that received the down, wherever the pointer is released.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// After the up, when the pointer is released over the element that received the down.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// A control that can be dragged (the paged scroller). The drag goes to the first object with this
// handler from the one hit at the down upward; it begins once the pointer has moved further than
// EventSystem::DragThreshold() from where it went down. When it begins, a press that the down gave
// to another element (a button on a page) is let go without a click, so a swipe that starts on a
// button does not press it. The drag then hears every move, and its end at the pointer's up or
// cancel, wherever the pointer is.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
