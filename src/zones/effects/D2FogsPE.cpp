/*
 * Draws the picture through a fog shader that takes no noise texture; `_Speed` is fed by the
 * sideways drift.
 */
#include "zones/effects/D2FogsPE.h"

void D2FogsPE::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    RenderThrough(_material, Shader,
                  {{"_Color", &Color}, {"_Size", &Size}, {"_Speed", &HorizontalSpeed}, {"_VSpeed", &VerticalSpeed},
                   {"_Density", &Density}},
                  source, destination);
}
