#pragma once
#include "platform/core/Math.h"

namespace engine {

// An axis-aligned rectangle: corner (x, y) with the smallest coordinates, and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Edges count as inside, so a touch on the border of a control still hits it.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

// The part that two rects share; of no size (width or height 0) when they do not meet.
constexpr Rect Intersection(const Rect& a, const Rect& b) {
    float x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
    float x1 = a.max().x < b.max().x ? a.max().x : b.max().x, y1 = a.max().y < b.max().y ? a.max().y : b.max().y;
    return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

}  // namespace engine
