#pragma once
#include <memory>

#include "platform/render/Material.h"
#include "zones/effects/EffectBase.h"

// Snowflakes falling over the whole picture, thickened and thinned by the snow zone.
class D2SnowsPE : public EffectBase {
public:
    engine::Color Color{1, 1, 1, 1};  // tint of the flakes
    float ParticleMultiplier = 10;    // amount of snow, designed 1 to 50 (the zone's fade goes below)
    float Speed = 4;                  // fall speed
    float Direction = 0.2f;           // sideways drift
    float Zoom = 1.2f;                // scale of the flakes, designed 0.01 to 5
    std::shared_ptr<engine::Shader> Shader;

    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
    const engine::Material* material() const { return _material.get(); }

private:
    std::unique_ptr<engine::Material> _material;  // this frame's, made anew each frame
};
