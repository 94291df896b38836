#pragma once
#include "zones/WeatherTrigger.h"
#include "zones/effects/D2RainsPE.h"

// A rain zone: drives the Density of the main camera's rain up to 1.8.
class RainTrigger : public WeatherTrigger {
public:
    engine::Ref<D2RainsPE> rainShader;  // the main camera's rain, found when the zone is created
    float maxDensity = 1.8f;

    RainTrigger() : WeatherTrigger({.rise = 0.1f, .fall = 0.01f}) {}
    void Awake() override;
    engine::Routine StopRain() { return Fade(); }

protected:
    float ceiling() const override { return maxDensity; }
    engine::Routine StopSequence() override { return StopRain(); }
};
