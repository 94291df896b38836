#include "Errands.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputState.h"
#include "platform/ui/UI.h"

using namespace engine;

namespace {
constexpr std::int64_t kGasFinger = 0;
constexpr double kPatience = 60;   // game seconds an errand waits for its control
constexpr double kSettle = 0.3;    // game seconds after a control shows before it is tapped
constexpr double kPedalsReady = 1;  // game seconds after the pedals show before the gas is pressed
}  // namespace

Errands::Errands(int rounds) {
    // Each round: the main menu, a truck (a page further along each time), the world, a level
    // driven to its end, and back out to the main menu.
    for (int round = 0; round < rounds; ++round) {
        errands_.push_back({"PlayButton"});
        for (int page = 0; page < round % 3; ++page) errands_.push_back({"NextPageButton"});
        errands_.push_back({"SelectButton"});
        errands_.push_back({"SelectButton"});
        errands_.push_back({"Level" + std::to_string(round % 9 + 1)});
        errands_.push_back({"CompletedMenu", true});
        for (int back = 0; back < 3; ++back) errands_.push_back({"BackButton"});
    }
}

void Errands::Poll(InputState& state) {
    const double now = Time::unscaledTime();
    if (done()) return;
    const Errand& errand = errands_[next_];
    if (!since_) {
        since_ = now;
        pedalSince_.reset();
    }
    std::optional<Vector2> target = UI::ScreenCentreOf(errand.control);
    if (errand.drive) {
        if (!gasHeld_) {
            // The pedals take hold of the truck a moment after the level starts.
            std::optional<Vector2> gas = UI::ScreenCentreOf("GasPedal");
            if (!gas) pedalSince_.reset();
            else if (!pedalSince_) pedalSince_ = now;
            if (gas && now - *pedalSince_ > kPedalsReady) {
                state.FingerDown(kGasFinger, *gas);
                gasHeld_ = true;
                nextJump_ = now + 3;
            }
        } else if (now >= nextJump_) {
            if (std::optional<Vector2> jump = UI::ScreenCentreOf("JumpButton")) {
                state.FingerDown(++source_, *jump);
                state.FingerUp(source_, *jump);
            }
            nextJump_ = now + 4;
        }
    }
    const bool gaveUp = now - *since_ > kPatience * (errand.drive ? 4 : 1);
    if ((target && now - *since_ > kSettle) || gaveUp) {
        if (gasHeld_) {
            state.FingerUp(kGasFinger, {0, 0});
            gasHeld_ = false;
        }
        if (target && !gaveUp) {
            state.FingerDown(++source_, *target);
            state.FingerUp(source_, *target);
        }
        Log::Write((gaveUp ? "errand given up: " : "errand: ") + errand.control + " at " + std::to_string(now) + " s");
        ++next_;
        since_.reset();
    }
}
