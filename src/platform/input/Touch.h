#pragma once
#include "platform/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger on the screen in this frame. fingerId is small and stable while the finger is down:
// the lowest number no other finger uses (so the first finger of a gesture is 0).
struct Touch {
    int fingerId = -1;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 deltaPosition;  // moved since the last frame
    TouchPhase phase = TouchPhase::Ended;
};

}  // namespace engine
