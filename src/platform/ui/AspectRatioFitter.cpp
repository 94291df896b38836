/*
 * Rewrites a rect transform so that its width divided by its height equals the wanted ratio. The
 * two controlling modes keep the anchors and adjust one component of sizeDelta, while the two
 * parent modes replace anchors, size and position.
 */
#include "platform/ui/AspectRatioFitter.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {
// The parent's rect size in the parent's units, as the child's layout sees it.
Vector2 ParentSize(const Transform& t) {
    // A rect transform on the parent wins over a canvas there; with neither, or with no parent,
    // the full screen counts as the parent.
    if (Transform* parent = t.parent()) {
        if (auto* rt = parent->gameObject().GetComponent<RectTransform>()) return rt->rect().size();
        if (auto* c = parent->gameObject().GetComponent<Canvas>()) return c->size();
    }
    return UiSpace::FullScreen().rect.size();
}
}  // namespace

void AspectRatioFitter::Apply() {
    auto* rt = GetComponent<RectTransform>();
    // Written as a negated comparison so that a NaN ratio is refused along with zero and negative
    // ones.
    if (!rt || aspectMode == AspectMode::None || !(aspectRatio > 0)) return;
    const Vector2 parent = ParentSize(transform());
    // The part of the size that comes from the anchors. The real size is this plus sizeDelta, so a
    // wanted size is set by subtracting it: for a width of 300, ratio 1.5 and vertical stretch 50,
    // sizeDelta.y becomes 200 - 50 = 150.
    const Vector2 stretch{(rt->anchorMax.x - rt->anchorMin.x) * parent.x, (rt->anchorMax.y - rt->anchorMin.y) * parent.y};
    switch (aspectMode) {
        case AspectMode::WidthControlsHeight: {
            float width = stretch.x + rt->sizeDelta.x;
            rt->sizeDelta.y = width / aspectRatio - stretch.y;
            return;
        }
        case AspectMode::HeightControlsWidth: {
            float height = stretch.y + rt->sizeDelta.y;
            rt->sizeDelta.x = height * aspectRatio - stretch.x;
            return;
        }
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            if (parent.x <= 0 || parent.y <= 0) return;
            // For a 1600 by 900 parent and ratio 1 the height limits: fitting gives 900 by 900,
            // enveloping takes the other side and gives 1600 by 1600.
            const bool widthLimits = parent.x / parent.y < aspectRatio;  // the parent is narrower
            const bool byWidth = aspectMode == AspectMode::FitInParent ? widthLimits : !widthLimits;
            const Vector2 size = byWidth ? Vector2{parent.x, parent.x / aspectRatio} : Vector2{parent.y * aspectRatio, parent.y};
            rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
            rt->sizeDelta = size;
            // Offsets the pivot so that the rect's centre lands on the anchor; pivot (0, 0) with
            // size 900 by 900 gives (-450, -450).
            rt->anchoredPosition = {(rt->pivot.x - 0.5f) * size.x, (rt->pivot.y - 0.5f) * size.y};
            return;
        }
        case AspectMode::None:
            return;
    }
}

}  // namespace engine
