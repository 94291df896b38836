#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <variant>

#include "platform/core/Math.h"
#include "platform/render/ScreenPass.h"

namespace engine {
class Material;
class RenderTexture;
class Shader;
class Texture;
}  // namespace engine

// The base of the full-screen weather passes on a level's camera: rain, snow, fog and sandstorm.
class EffectBase : public engine::ScreenPass {
protected:
    // One shader parameter and the field of the pass that feeds it.
    struct Parameter {
        const char* name;
        std::variant<const engine::Color*, const float*, const std::shared_ptr<engine::Texture>*> field;
    };

    // One frame of a weather pass: last frame's material goes; when a shader is set a new material
    // is made from it, given each parameter the shader declares (in the order listed), and the
    // picture is drawn through it. Without a shader nothing is drawn and the picture goes through.
    // `prepare`, if given, sees the material just before the draw.
    static void RenderThrough(std::unique_ptr<engine::Material>& material, const std::shared_ptr<engine::Shader>& shader,
                              std::initializer_list<Parameter> parameters, engine::RenderTexture& source,
                              engine::RenderTexture& destination,
                              const std::function<void(engine::Material&)>& prepare = {});
};
