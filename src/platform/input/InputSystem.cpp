/*
 * Runs a frame's input in fixed order: old edges cleared, the back end's events applied, then
 * touches built from them.
 */
#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"
#include "platform/input/InputState.h"

namespace engine {

InputSystem::InputSystem(InputBackend& backend) : backend_(&backend) { Input::Reset(); }

void InputSystem::PollInput() {
    InputState& state = InputState::Get();
    state.BeginFrame();
    backend_->Poll(state);
    state.FinishFrame();
}

}  // namespace engine
