#pragma once
#include <set>

#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {

enum class SelectionState { Normal, Pressed, Disabled };

// A control a finger can press: it looks pressed while held, and acts when a press that began on
// it while it was interactable is released over it. Not interactable (or inactive, or disabled),
// it still catches pointers, so nothing behind it reacts, but ignores them.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
    bool isPressed() const { return !pressedBy_.empty(); }
    SelectionState currentState() const;  // what the control should look like

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnDisable() override;

protected:
    virtual void OnClicked() = 0;

private:
    void ForgetPresses();

    bool interactable_ = true;
    std::set<int> pressedBy_;  // pointers holding it down
    std::set<int> armed_;      // pointers whose down it accepted and whose click is still to come
};

}  // namespace engine
