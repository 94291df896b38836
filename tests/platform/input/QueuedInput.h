#pragma once
#include <functional>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"

namespace engine::testing {

// A back end the test drives by hand: what is queued is delivered at the start of the next frame.
class QueuedInput : public InputBackend {
public:
    void Next(std::function<void(InputState&)> change) { queued_.push_back(std::move(change)); }
    void Poll(InputState& state) override {
        auto queued = std::move(queued_);
        queued_.clear();
        for (auto& f : queued) f(state);
    }

private:
    std::vector<std::function<void(InputState&)>> queued_;
};

// A world with an input system on a queued back end, at 60 frames a second.
struct InputWorld {
    static constexpr float kFrame = 1.0f / 60.0f;
    World world;
    QueuedInput backend;
    InputSystem system{backend};
    InputWorld() { world.AddSystem(system); }
    void Frame(std::function<void(InputState&)> change = {}) {
        if (change) backend.Next(std::move(change));
        world.Frame(kFrame);
    }
};

}  // namespace engine::testing
