#pragma once
#include <vector>

#include "platform/core/Component.h"

// The row of round buttons on a panel, each over its own soft plate: the buttons that are shown
// stand centred in the row, `spacing` apart, and each plate follows its button, hidden with it. A
// kid-car ride hides replay and next; the buttons left close up in the middle, with no empty plate.
class PanelButtonRow : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> buttons;  // left to right
    std::vector<engine::Ref<engine::GameObject>> plates;   // element for element
    float spacing = 192;                                   // between the centres of neighbours, in the panel's units

    void OnEnable() override { Arrange(); }
    // Lays the row out again after buttons were shown or hidden.
    void Arrange();
};
