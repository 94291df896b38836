#include "zones/effects/EffectBase.h"

#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

using namespace engine;

namespace {
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
}  // namespace

void EffectBase::RenderThrough(std::unique_ptr<Material>& material, const std::shared_ptr<Shader>& shader,
                               std::initializer_list<Parameter> parameters, RenderTexture& source,
                               RenderTexture& destination, const std::function<void(Material&)>& prepare) {
    // A fresh material every frame, so a field a weather zone changed shows in this very frame.
    material.reset();
    if (shader) {
        material = std::make_unique<Material>(shader);
        for (const Parameter& p : parameters) {
            // A shader may leave parameters out (a rain without a noise texture); those are skipped.
            if (!material->HasProperty(p.name)) continue;
            std::visit(Overloaded{[&](const Color* c) { material->SetColor(p.name, *c); },
                                  [&](const float* f) { material->SetFloat(p.name, *f); },
                                  [&](const std::shared_ptr<Texture>* t) { material->SetTexture(p.name, *t); }},
                       p.field);
        }
    }
    if (shader && material && prepare) prepare(*material);
    if (shader && material) Graphics::Blit(source, destination, *material);
}
