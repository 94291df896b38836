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

}  // namespace engine
