#include "platform/render/BuiltinShaders.h"

#include <string>

#include "platform/render/Shader.h"

namespace engine {
namespace {
// A program that draws `colour` (premultiplied) from what `declarations` declare. Veiled, the
// colour is the one a veil of one colour laid over the finished picture would leave: the veil
// over an opaque or blended drawing is an affine change of its colour, so it can be made to each
// drawing's own colour as it is drawn, in place of a pass over the whole picture afterwards.
std::shared_ptr<Shader> Program(const char* name, const char* declarations, const char* colour, bool veiled) {
    std::string text = std::string("#version 100\nprecision mediump float;\n") + declarations;
    if (veiled) text += "uniform vec4 _Veil;\n";
    text += "void main() {\n    vec4 colour = " + std::string(colour) + ";\n";
    text += veiled ? "    gl_FragColor = vec4(colour.rgb * _Veil.a + _Veil.rgb * colour.a, colour.a);\n}\n"
                   : "    gl_FragColor = colour;\n}\n";
    return Shader::FromSource(veiled ? name + std::string(" veiled") : name, text);
}

constexpr const char* kPicture = "varying vec2 v_texcoord;\nuniform sampler2D _MainTex;\n";
constexpr const char* kTintedPicture = "varying vec2 v_texcoord;\nvarying vec4 v_color;\nuniform sampler2D _MainTex;\n";
}  // namespace

const std::shared_ptr<Shader>& BuiltinShaders::Copy(bool veiled) {
    static const std::shared_ptr<Shader> shaders[2] = {Program("Copy", kPicture, "texture2D(_MainTex, v_texcoord)", false),
                                                       Program("Copy", kPicture, "texture2D(_MainTex, v_texcoord)", true)};
    return shaders[veiled];
}

const std::shared_ptr<Shader>& BuiltinShaders::Sprite(bool veiled) {
    static const std::shared_ptr<Shader> shaders[2] = {
        Program("Sprite", kTintedPicture, "texture2D(_MainTex, v_texcoord) * v_color", false),
        Program("Sprite", kTintedPicture, "texture2D(_MainTex, v_texcoord) * v_color", true)};
    return shaders[veiled];
}

const std::shared_ptr<Shader>& BuiltinShaders::Shaded() {
    static const std::shared_ptr<Shader> shader = Program("Shaded", "varying vec4 v_color;\n", "v_color", false);
    return shader;
}

const std::shared_ptr<Shader>& BuiltinShaders::Flat() {
    static const std::shared_ptr<Shader> shader = Program("Flat", "uniform vec4 _Color;\n", "_Color", false);
    return shader;
}

ShaderValue BuiltinShaders::VeilValue(Color veil, BlendMode blend) {
    // Added light (glows) is dimmed by the veil and brings none of its colour.
    const float adds = blend == BlendMode::Additive ? 0.0f : 1.0f;
    return ShaderValue::Vector("_Veil", veil.r * adds, veil.g * adds, veil.b * adds, 1.0f - veil.a);
}

}  // namespace engine
