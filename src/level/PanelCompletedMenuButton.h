#pragma once
#include "platform/core/Component.h"

// Inside the completed panel, so that it acts only while the panel is up: the back key leaves the
// level for the level grid, or, ending a kid-car ride, for the car selection.
class PanelCompletedMenuButton : public engine::Component {
public:
    void Update() override;
};
