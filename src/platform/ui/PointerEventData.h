#pragma once
#include "platform/core/Math.h"

namespace engine {

class GameObject;

// What a UI element hears about a pointer: which one (kMousePointerId or a fingerId), where it is
// and where it went down, both in screen pixels.
struct PointerEventData {
    int pointerId = -1;
    Vector2 position;
    Vector2 pressPosition;
    GameObject* pressed = nullptr;  // the element that received this pointer's down
    GameObject* hit = nullptr;      // the topmost UI object under the pointer at this event
    Vector2 delta;                  // moved since this pointer's previous event
    bool dragging = false;          // a drag of this pointer has begun
};

}  // namespace engine
