#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

// An on/off control: each tap flips it and reports the new value. Its `graphic` (a dot, a tick),
// when set, is shown only while it is on.
class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // reports a change
    // For the scene's first value and for code that mirrors state.
    void SetIsOnWithoutNotify(bool on);

    void Awake() override { ShowState(); }

protected:
    void OnClicked() override { SetIsOn(!isOn_); }

private:
    void ShowState();
    bool isOn_ = false;
};

}  // namespace engine
