#pragma once
#include "platform/core/Component.h"

namespace engine {

enum class AspectMode {
    None,                 // the rect transform's own size
    WidthControlsHeight,  // the height follows the width
    HeightControlsWidth,  // the width follows the height
    FitInParent,          // as large as fits whole inside the parent, centred in it
    EnvelopeParent,       // as small as covers the whole parent, centred on it (the rest is cut off)
};

// Keeps its rect transform at one shape (width / height) whatever the shape of the window: a card
// that must never be squashed or cut off, a backdrop that must cover any screen from portrait to
// 21:9. The layout pass applies it before the rects are used, parents before children, so fitters
// inside fitters agree; in the fitting modes it sets the anchors to the parent's middle.
class AspectRatioFitter : public Component {
public:
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1;  // width / height

    void Apply();
    void OnEnable() override { Apply(); }
};

}  // namespace engine
