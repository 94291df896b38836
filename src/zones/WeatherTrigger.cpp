#include "zones/WeatherTrigger.h"

#include <algorithm>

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
    // A zone going away with the level starts no fade.
    if (!IsCoinSensor(other) || !driving() || !gameObject().activeInHierarchy()) return;
    stopSequence = StartRoutine(StopSequence());
}

Routine WeatherTrigger::Fade() {
    // The test comes before the first wait: a pass already faint goes off in this frame.
    while (driving() && *value_ > kOffAtOrBelow) {
        co_await NextFrame{};
        if (driving()) Set(*value_ - steps_.fall);
    }
    if (driving()) pass_->SetEnabled(false);
}
