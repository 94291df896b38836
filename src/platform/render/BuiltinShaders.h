#pragma once
#include <memory>

namespace engine {

class Shader;

// The engine's own programs: a plain copy for blits and the tinted-texture program that sprites
// and the UI are drawn with.
struct BuiltinShaders {
    static const std::shared_ptr<Shader>& Copy();
    static const std::shared_ptr<Shader>& Sprite();
};

}  // namespace engine
