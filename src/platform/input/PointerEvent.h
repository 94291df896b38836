#pragma once
#include "platform/core/Math.h"

namespace engine {

// The mouse's pointer id; fingers use their fingerId (0 and up).
inline constexpr int kMousePointerId = -1;

// Cancel ends a pointer without a release of the player's own (the window lost focus): the
// element it pressed hears the up, but nothing is clicked.
enum class PointerEventType { Down, Move, Up, Cancel };

// One change of a pointer (the left mouse button or a finger), in the order it happened this frame.
// The UI routes these rather than the per-frame state, so a press and release inside one frame
// still makes a click.
struct PointerEvent {
    int pointerId = kMousePointerId;
    PointerEventType type = PointerEventType::Down;
    Vector2 position;  // screen pixels, origin bottom-left
};

}  // namespace engine
