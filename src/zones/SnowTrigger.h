#pragma once
#include "zones/WeatherTrigger.h"
#include "zones/effects/D2SnowsPE.h"

// A snow zone: drives the ParticleMultiplier of the main camera's snow up to 6. Its fade carries
// the sandstorm's name, as it always has.
class SnowTrigger : public WeatherTrigger {
public:
    engine::Ref<D2SnowsPE> snowShader;  // the main camera's snow, found when the zone is created
    float maxParticleMultiplier = 6;

    SnowTrigger() : WeatherTrigger({.rise = 0.05f, .fall = 0.1f}) {}
    void Awake() override;
    engine::Routine StopSandstorm() { return Fade(); }

protected:
    float ceiling() const override { return maxParticleMultiplier; }
    engine::Routine StopSequence() override { return StopSandstorm(); }
};
