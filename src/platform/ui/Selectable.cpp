/*
 * Tracks pointers in two sets: an accepted press enters both, its release leaves only the holding
 * set, and the click that follows uses up the armed entry before acting.
 */
#include "platform/ui/Selectable.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) ForgetPresses();
}

SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    return isPressed() ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::OnPointerDown(const PointerEventData& data) {
    if (!IsInteractable()) {
        // Drops an arm left from an earlier press, so this refused one cannot click later.
        armed_.erase(data.pointerId);
        return;
    }
    pressedBy_.insert(data.pointerId);
    armed_.insert(data.pointerId);
}

void Selectable::OnPointerUp(const PointerEventData& data) { pressedBy_.erase(data.pointerId); }

void Selectable::OnPointerClick(const PointerEventData& data) {
    if (armed_.erase(data.pointerId) == 0 || !IsInteractable()) return;
    OnClicked();
}

void Selectable::OnDisable() { ForgetPresses(); }

void Selectable::ForgetPresses() {
    pressedBy_.clear();
    armed_.clear();
}

}  // namespace engine
