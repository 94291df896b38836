#pragma once
#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiEvent.h"

namespace engine {

// Passes the pointer events of its object on to listeners: the driving pedals listen to down and
// up, so a pedal acts while it is held. Independent of any button on the same object.
class PointerTrigger : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    UiEvent<const PointerEventData&> onPointerDown;
    UiEvent<const PointerEventData&> onPointerUp;
    UiEvent<const PointerEventData&> onPointerClick;

    // Removes every listener, scene and code ones alike (the finish line silences the pedals).
    void RemoveAllTriggers();

    void OnPointerDown(const PointerEventData& data) override { onPointerDown.Invoke(data); }
    void OnPointerUp(const PointerEventData& data) override { onPointerUp.Invoke(data); }
    void OnPointerClick(const PointerEventData& data) override { onPointerClick.Invoke(data); }
};

}  // namespace engine
