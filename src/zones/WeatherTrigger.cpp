#include "zones/WeatherTrigger.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenPass.h"

using namespace engine;

namespace {
bool IsCoinSensor(const Collider2D& other) { return other.CompareTag("CoinTrigger"); }
}  // namespace

GameObject* WeatherTrigger::MainCameraObject() {
    Camera* camera = Camera::main();
    return camera ? &camera->gameObject() : nullptr;
}

void WeatherTrigger::Drive(const Ref<ScreenPass>& pass, float* value) {
    pass_ = pass;
    value_ = pass ? value : nullptr;
    // A level starts with the weather off, whatever the scene left on.
    if (driving()) pass_->SetEnabled(false);
}

void WeatherTrigger::Set(float value) { *value_ = std::clamp(value, 0.0f, ceiling()); }

void WeatherTrigger::OnTriggerEnter2D(Collider2D& other) {
    if (!IsCoinSensor(other) || !driving()) return;
    ++sensorsInside_;
    if (stopSequence) {
        StopRoutine(stopSequence);
        stopSequence = {};
    }
    // On at whatever value it has: the scene's at first, the faint one a fade left later.
    pass_->SetEnabled(true);
}

void WeatherTrigger::OnTriggerStay2D(Collider2D& other) {
    if (IsCoinSensor(other) && driving()) Set(*value_ + steps_.rise);
}

void WeatherTrigger::OnTriggerExit2D(Collider2D& other) {
    if (!IsCoinSensor(other) || !driving()) return;
    sensorsInside_ = std::max(0, sensorsInside_ - 1);
    // A zone going away with the level starts no fade.
    if (gameObject().activeInHierarchy()) stopSequence = StartRoutine(StopSequence());
}

bool WeatherTrigger::PassHeldByAZone() const {
    for (const WeatherTrigger* zone : world().FindObjectsOfType<WeatherTrigger>())
        if (zone->sensorsInside_ > 0 && zone->pass_ == pass_) return true;
    return false;
}

Routine WeatherTrigger::Fade() {
    // The test comes before the first wait: a pass already faint goes off in this frame. The truck
    // in another zone of this pass (the next one close by) ends the fade: that zone holds the
    // weather now, and fades it when the truck leaves it.
    while (driving() && !PassHeldByAZone()) {
        if (*value_ <= kOffAtOrBelow) {
            pass_->SetEnabled(false);
            co_return;
        }
        co_await NextFrame{};
        if (driving() && !PassHeldByAZone()) Set(*value_ - steps_.fall);
    }
}
