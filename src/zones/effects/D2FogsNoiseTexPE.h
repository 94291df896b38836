#pragma once
#include <memory>

#include "platform/render/Material.h"
#include "zones/effects/EffectBase.h"

// Fog made from a noise texture: the sandstorm of the desert levels, thickened by its zone.
class D2FogsNoiseTexPE : public EffectBase {
public:
    engine::Color Color{1, 1, 1, 1};        // tint of the fog
    std::shared_ptr<engine::Texture> Noise;  // the noise the fog samples (it wraps)
    float Size = 1;                         // scale of the fog pattern
    float HorizontalSpeed = 0.2f;           // drift to the side
    float VerticalSpeed = 0;                // drift up or down
    float Density = 2;                      // thickness, designed 0 to 5
    std::shared_ptr<engine::Shader> Shader;

    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
    const engine::Material* material() const { return _material.get(); }

private:
    std::unique_ptr<engine::Material> _material;  // this frame's, made anew each frame
};
