/*
 * Draws the picture through the snow shader; `_Multiplier` is fed by ParticleMultiplier, the field
 * the snow zone changes.
 */
#include "zones/effects/D2SnowsPE.h"

void D2SnowsPE::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    RenderThrough(_material, Shader,
                  {{"_Color", &Color}, {"_Speed", &Speed}, {"_Direction", &Direction}, {"_Zoom", &Zoom},
                   {"_Multiplier", &ParticleMultiplier}},
                  source, destination);
}
