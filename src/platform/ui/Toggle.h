#pragma once
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

// An on/off control: each tap flips it and reports the new value.
class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // reports a change
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }  // for the scene's first value and for code that mirrors state

protected:
    void OnClicked() override { SetIsOn(!isOn_); }

private:
    bool isOn_ = false;
};

}  // namespace engine
