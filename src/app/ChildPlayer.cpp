#include "app/ChildPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/UI.h"

using namespace engine;

void ChildPlayer::Poll(InputState& state) {
    const double now = Time::time();
    if (!gasHeld_) {
        if (now < kGasAt) return;
        // The pedal may not be laid out yet in the first frames; the finger goes down once it is.
        if (auto pedal = UI::ScreenCentreOf("GasPedal")) {
            state.FingerDown(nextFinger_++, *pedal);
            gasHeld_ = true;
        }
        return;
    }

    if (!truck_) {
        GameObject* truck = world_.FindWithTag("Player");
        Rigidbody2D* body = truck ? truck->GetComponent<Rigidbody2D>() : nullptr;
        if (!body) return;
        truck_ = body->ref<Rigidbody2D>();
    }
    if (truck_->velocity().magnitude() >= kStillSpeed) {
        stillSince_ = -1;
        return;
    }
    if (stillSince_ < 0) stillSince_ = now;
    if (now - stillSince_ < kPatience) return;
    if (auto button = UI::ScreenCentreOf("JumpButton")) {
        const int64_t finger = nextFinger_++;
        state.FingerDown(finger, *button);
        state.FingerUp(finger, *button);
        ++jumps_;
    }
    stillSince_ = now;  // another moment of standing still before the next tap
}
