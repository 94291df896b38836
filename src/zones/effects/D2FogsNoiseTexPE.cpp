/*
 * Draws the picture through the noise-texture fog shader, passing the addresses of its fields so
 * RenderThrough reads their current values.
 */
#include "zones/effects/D2FogsNoiseTexPE.h"

void D2FogsNoiseTexPE::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    RenderThrough(_material, Shader,
                  {{"_Color", &Color}, {"_NoiseTex", &Noise}, {"_Size", &Size}, {"_Speed", &HorizontalSpeed},
                   {"_VSpeed", &VerticalSpeed}, {"_Density", &Density}},
                  source, destination);
}
