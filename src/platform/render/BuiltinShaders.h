#pragma once
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/DrawCall.h"

namespace engine {

class Shader;

// The engine's own programs: a plain copy for blits, the tinted-texture program that sprites
// and the UI are drawn with, the corners' colours blended across (a sky's gradient), and one
// colour (`_Color`) for a veil over a whole picture.
//
// The copy and the sprite program come `veiled` too: each drawing's colour as a veil of one colour
// laid over the finished picture would leave it (the `_Veil` value, VeilValue), so that a camera
// whose weather lays only such a veil over it draws it as it draws, with no pass over the whole
// picture. (Corners' colours get it on the way in: QuadBatch::SetShadedProgram.)
struct BuiltinShaders {
    static const std::shared_ptr<Shader>& Copy(bool veiled = false);
    static const std::shared_ptr<Shader>& Sprite(bool veiled = false);
    static const std::shared_ptr<Shader>& Shaded();
    static const std::shared_ptr<Shader>& Flat();
    // The `_Veil` value of the veiled programs for drawings blended so; `veil` premultiplied.
    static ShaderValue VeilValue(Color veil, BlendMode blend);
};

}  // namespace engine
