#pragma once
#include "zones/WeatherTrigger.h"
#include "zones/effects/D2FogsNoiseTexPE.h"

// A sandstorm zone: drives the Density of the main camera's noise fog up to 1.2.
class SandstormTrigger : public WeatherTrigger {
public:
    engine::Ref<D2FogsNoiseTexPE> sandstormShader;  // found on the main camera when the zone is created
    float maxDensity = 1.2f;

    SandstormTrigger() : WeatherTrigger({.rise = 0.01f, .fall = 0.05f}) {}
    void Awake() override;
    engine::Routine StopSandstorm() { return Fade(); }

protected:
    float ceiling() const override { return maxDensity; }
    engine::Routine StopSequence() override { return StopSandstorm(); }
};
