#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Toggle;
}

// The parents page's tabs: each toggle shows its page while it is on.
class ToggleGroupParentsPage : public engine::Component {
public:
    std::vector<engine::Ref<engine::Toggle>> toggles;
    std::vector<engine::Ref<engine::GameObject>> pages;  // element for element, at least as many

    void Awake() override;
    // Bound in the scene to the tabs' changes: the slide sound, then page i shown iff toggle i is on.
    void ShowCurrent();
};
