#pragma once
#include "platform/core/WorldSystem.h"
#include "platform/input/InputBackend.h"

namespace engine {

// Refreshes Input at the start of every frame from its back end. Add it to the world before any
// system that reads input (the UI's EventSystem).
class InputSystem : public WorldSystem {
public:
    // A new system starts from nothing held (Input::Reset).
    explicit InputSystem(InputBackend& backend);
    void SetBackend(InputBackend& backend) { backend_ = &backend; }
    InputBackend& backend() const { return *backend_; }

    void PollInput() override;

private:
    InputBackend* backend_;
};

}  // namespace engine
