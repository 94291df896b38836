#pragma once
#include <memory>

#include "platform/render/Material.h"
#include "zones/effects/EffectBase.h"

// Rain streaks over the whole picture. D2RainsPE and D2RainsFastPE share these settings and differ
// only in the shader the scene gives them.
class RainEffect : public EffectBase {
public:
    engine::Color Color{1, 1, 1, 1};        // tint of the rain
    std::shared_ptr<engine::Texture> Noise;  // the noise the streaks are drawn from (it wraps)
    float Density = 1.4f;                   // amount of rain, raised by the rain zone
    float Speed = 0.1f;                     // fall speed
    float Exposure = 5;                     // brightness of the streaks
    float Direction = -0.32f;               // slant
    std::shared_ptr<engine::Shader> Shader;

    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
    const engine::Material* material() const { return _material.get(); }

private:
    std::unique_ptr<engine::Material> _material;  // this frame's, made anew each frame
};
