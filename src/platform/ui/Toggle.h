#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

// An on/off control: each tap flips it and reports the new value. Its `graphic` (a dot, a tick),
// when set, is shown only while it is on. In a `group`, it is one of a choice (see ToggleGroup).
class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // reports a change
    // For the scene's first value and for code that mirrors state.
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;

protected:
    void OnClicked() override;

private:
    void ShowState();
    bool isOn_ = false;
};

}  // namespace engine
