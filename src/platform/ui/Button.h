#pragma once
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

// A tappable control. onClick runs once per completed tap; two quick taps are two clicks.
class Button : public Selectable {
public:
    UiEvent<> onClick;

protected:
    void OnClicked() override { onClick.Invoke(); }
};

}  // namespace engine
