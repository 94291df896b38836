/*
 * Narrows an inherited clip by an object's own screen rect when it carries a live, enabled mask,
 * and otherwise hands it on unchanged.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

std::optional<Rect> RectMask2D::ClipForChildren(const GameObject& o, const std::optional<Rect>& outer) {
    auto* mask = o.GetComponent<RectMask2D>();
    auto* rt = o.GetComponent<RectTransform>();
    if (!mask || !mask->enabled() || mask->destroyPending() || !rt) return outer;
    Rect own = rt->ScreenRect();
    // Rects that do not meet give a clip of no size, not an empty optional.
    return outer ? Intersection(*outer, own) : own;
}

}  // namespace engine
