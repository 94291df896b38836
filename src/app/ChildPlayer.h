#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Ref.h"
#include "platform/input/InputBackend.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {
class World;
}

// Plays a level as a small child does: holds the gas pedal from half a second in and, whenever the
// truck has stood still for a moment, taps the jump button. It presses the level's own on-screen
// controls with fingers, so the run goes through the buttons a child touches. The finishability
// test and the contact sheet drive every level with it; put it in place of a run's input with
// InputSystem::SetBackend.
class ChildPlayer : public engine::InputBackend {
public:
    static constexpr double kGasAt = 0.5;      // seconds of game time before the finger goes down
    static constexpr float kStillSpeed = 0.4f;  // m/s: slower than this, the truck stands still
    static constexpr double kPatience = 1.0;    // seconds standing still before a jump

    explicit ChildPlayer(engine::World& world) : world_(world) {}
    void Poll(engine::InputState& state) override;

    int jumps() const { return jumps_; }

private:
    engine::World& world_;
    engine::Ref<engine::Rigidbody2D> truck_;  // the chassis, once found
    bool gasHeld_ = false;
    double stillSince_ = -1;  // game time the truck last started standing still; -1 while it moves
    int jumps_ = 0;
    int64_t nextFinger_ = 1;
};
