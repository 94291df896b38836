#pragma once
#include <algorithm>

#include "platform/core/Screen.h"
#include "platform/ui/Rect.h"

namespace engine {

// The local space of a canvas or rect transform: its origin (the pivot) in screen pixels, how
// many pixels one of its units spans, and its rectangle in its own units around the pivot.
struct UiSpace {
    Vector2 origin;
    Vector2 scale{1, 1};
    Rect rect;

    Vector2 ToScreen(Vector2 local) const { return {origin.x + scale.x * local.x, origin.y + scale.y * local.y}; }
    Rect ScreenRect() const {
        Vector2 a = ToScreen(rect.min()), b = ToScreen(rect.max());
        Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // The whole screen in pixels, origin bottom-left: where UI with no canvas above is laid out.
    static UiSpace FullScreen() {
        return {{0, 0}, {1, 1}, {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
    }
};

}  // namespace engine
