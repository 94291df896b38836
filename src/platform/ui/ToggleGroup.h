#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

class Toggle;

// Makes the toggles that name it one choice, as tabs are: switching one on switches the others
// off, and unless allowSwitchOff is set a tap on the one that is on leaves it on. Only the toggle
// switched on reports its change; the ones it switches off follow it silently, so one tap is one
// notice.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void Add(Toggle& toggle);  // a toggle naming this group, when it wakes
    void SwitchedOn(const Toggle& on);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
