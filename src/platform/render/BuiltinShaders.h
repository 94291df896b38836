#pragma once
#include <memory>

namespace engine {

class Shader;

// The engine's own programs: a plain copy for blits, the tinted-texture program that sprites
// and the UI are drawn with, the corners' colours blended across (a sky's gradient), and one
// colour (`_Color`) for a veil over a whole picture.
struct BuiltinShaders {
    static const std::shared_ptr<Shader>& Copy();
    static const std::shared_ptr<Shader>& Sprite();
    static const std::shared_ptr<Shader>& Shaded();
    static const std::shared_ptr<Shader>& Flat();
};

}  // namespace engine
