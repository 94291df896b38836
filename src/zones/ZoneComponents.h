#pragma once

// Makes the weather and surface zones known to scene files: RainTrigger, SnowTrigger,
// SandstormTrigger and SkyParticles (no settings: their ceilings are their own); WheelParticles
// ("waterParticles" a reference to the spray, "gScale", "drag"), MudTrigger and
// WheelParticlesCollision ("waterParticles"); ZoneExtent ("length" in metres, "farEnd" a
// reference to what stands at the end).
void RegisterZoneComponents();
