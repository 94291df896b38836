#pragma once

// Registers the animation components (ParticleSystem, Animator) with the content registry and
// makes Resources read animator controllers from content/animations/.
void RegisterAnimComponents();
