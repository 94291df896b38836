/*
 * Measures the active children that have a rect transform, then places them from left to right
 * around the parent's centre, in child order.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void HorizontalLayoutGroup::Apply() {
    std::vector<RectTransform*> row;
    for (Transform* child : transform().children()) {
        GameObject& o = child->gameObject();
        if (!o.activeSelf() || o.destroyPending()) continue;
        if (auto* rt = o.GetComponent<RectTransform>()) row.push_back(rt);
    }
    float width = 0;
    for (RectTransform* rt : row) width += rt->sizeDelta.x;
    // The guard matters because size() is unsigned: with no children, size() - 1 would wrap to a
    // huge number.
    if (!row.empty()) width += spacing * static_cast<float>(row.size() - 1);
    // Two children 100 wide with spacing 20 make 220, so left starts at -110 and centred pivots
    // land at -60 and 60.
    float left = -width / 2;
    for (RectTransform* rt : row) {
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->anchoredPosition = {left + rt->pivot.x * rt->sizeDelta.x, (rt->pivot.y - 0.5f) * rt->sizeDelta.y};
        left += rt->sizeDelta.x + spacing;
    }
}

}  // namespace engine
