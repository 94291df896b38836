#pragma once
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class Collider2D;
class ScreenPass;
}  // namespace engine

// What the rain, snow and sandstorm zones share. The truck's coin sensor entering the zone switches
// its weather pass on the main camera on; every physics step inside thickens the pass's value up to
// the zone's ceiling; driving out starts a fade that thins it every frame and switches the pass
// off once it is faint. Contacts of anything else (the wheels, the body) are ignored. Every zone
// of a kind drives the one pass of the camera, so two zones close together share its value; a
// fade stops while the truck is in any zone of its pass, so the weather never goes out inside one.
class WeatherTrigger : public engine::Component {
public:
    // The fade last started by this zone; empty before the first and after a re-entry.
    engine::RoutineHandle stopSequence;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    static constexpr float kOffAtOrBelow = 0.1f;  // a fading pass goes off at this value

protected:
    struct Steps {
        float rise;  // per physics step inside
        float fall;  // per frame after leaving
    };
    explicit WeatherTrigger(Steps steps) : steps_(steps) {}

    // The pass of `Pass` on the main camera; logs `missing` when there is none.
    template <class Pass>
    static engine::Ref<Pass> FindOnMainCamera(const char* missing);
    // Drives `value` of `pass` from now on and switches the pass off. A zone without a pass does
    // nothing on its contacts.
    void Drive(const engine::Ref<engine::ScreenPass>& pass, float* value);

    virtual float ceiling() const = 0;
    // The zone's own stop sequence (StopRain, StopSandstorm): the fade below.
    virtual engine::Routine StopSequence() = 0;
    engine::Routine Fade();

private:
    static engine::GameObject* MainCameraObject();
    bool driving() const { return !pass_.empty(); }
    bool PassHeldByAZone() const;
    void Set(float value);

    Steps steps_;
    engine::Ref<engine::ScreenPass> pass_;
    float* value_ = nullptr;  // a field of pass_: valid while pass_ is there
    int sensorsInside_ = 0;
};

template <class Pass>
engine::Ref<Pass> WeatherTrigger::FindOnMainCamera(const char* missing) {
    engine::GameObject* camera = MainCameraObject();
    Pass* pass = camera ? camera->GetComponent<Pass>() : nullptr;
    if (!pass) {
        engine::Log::Write(missing);
        return {};
    }
    return pass->template ref<Pass>();
}
