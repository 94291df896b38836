#pragma once
#include "platform/core/Component.h"

// Shows the picture of the world being played, "ThemeBackgrounds/<theme>", in its object's image.
class ThemeBackground : public engine::Component {
public:
    void Awake() override;
};
