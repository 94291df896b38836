/*
 * Draws one frame of snow: the pass's fields feed the shader's parameters, and where the shader
 * takes quads, the same settings and the current time also give the material its flakes and veil.
 */
#include "zones/effects/D2SnowsPE.h"

#include "platform/core/Time.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "zones/effects/SnowFlakes.h"

void D2SnowsPE::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) {
    // The lambda runs only when a shader is set, so it uses Shader without a null test.
    RenderThrough(_material, Shader,
                  {{"_Color", &Color}, {"_Speed", &Speed}, {"_Direction", &Direction}, {"_Zoom", &Zoom},
                   {"_Multiplier", &ParticleMultiplier}},
                  source, destination, [&](engine::Material& material) {
                      // Where its shader can, the snow may be drawn as its flakes alone, where they are.
                      if (!Shader->Quads() || source.height() <= 0) return;
                      const float aspect = static_cast<float>(source.width()) / static_cast<float>(source.height());
                      const SnowSettings settings{ParticleMultiplier, Speed, Direction, Zoom};
                      material.SetQuads(SnowFlakeQuads(settings, static_cast<float>(engine::Time::time()), aspect),
                                        SnowVeil(settings, Color));
                  });
}
