#pragma once
#include "platform/core/Component.h"

namespace engine {

// Lines up its active children side by side, centred in its rect, each at its own width with
// `spacing` between them: a row of page dots stays centred when some are hidden or removed. The
// layout pass applies it; it sets each child's anchors to the row's middle.
class HorizontalLayoutGroup : public Component {
public:
    float spacing = 0;

    void Apply();
    void OnEnable() override { Apply(); }
};

}  // namespace engine
