/*
 * Draws the rain for both rain passes: the derived classes add nothing, so they share this one
 * parameter list.
 */
#include "zones/effects/RainEffect.h"

void RainEffect::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    RenderThrough(_material, Shader,
                  {{"_Color", &Color}, {"_NoiseTex", &Noise}, {"_Density", &Density}, {"_Speed", &Speed},
                   {"_Exposure", &Exposure}, {"_Direction", &Direction}},
                  source, destination);
}
