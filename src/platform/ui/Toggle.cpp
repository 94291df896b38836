/*
 * Keeps the on flag, the graphic and the group in step, whether a tap or code makes the change.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace engine {

void Toggle::Awake() {
    ShowState();
    if (ToggleGroup* g = group.get()) g->Add(*this);
}

void Toggle::OnClicked() {
    if (ToggleGroup* g = group.get(); g && isOn_ && !g->allowSwitchOff) return;  // the choice stays made
    SetIsOn(!isOn_);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    // The other toggles go off before listeners run, so a listener sees the group settled.
    if (ToggleGroup* g = group.get(); g && on) g->SwitchedOn(*this);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.get(); g && g->enabled() != isOn_) g->SetEnabled(isOn_);
}

}  // namespace engine
