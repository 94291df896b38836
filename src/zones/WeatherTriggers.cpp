/*
 * Binds the weather zones to their passes on the main camera, giving the base class the one field
 * it raises and fades.
 */
#include "zones/RainTrigger.h"
#include "zones/SandstormTrigger.h"
#include "zones/SnowTrigger.h"

void RainTrigger::Awake() {
    rainShader = FindOnMainCamera<D2RainsPE>("No D2RainsPE on main Camera");
    // With no pass there is no field to point at; Drive takes the null and the zone stays idle.
    Drive(rainShader, rainShader ? &rainShader->Density : nullptr);
}

void SnowTrigger::Awake() {
    snowShader = FindOnMainCamera<D2SnowsPE>("No D2SnowsPE on main Camera");
    Drive(snowShader, snowShader ? &snowShader->ParticleMultiplier : nullptr);
}

void SandstormTrigger::Awake() {
    sandstormShader = FindOnMainCamera<D2FogsNoiseTexPE>("No D2FogsNoiseTexPE on main Camera");
    Drive(sandstormShader, sandstormShader ? &sandstormShader->Density : nullptr);
}
