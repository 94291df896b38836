#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/GlslUniforms.h"
#include "platform/render/ShaderStages.h"

namespace engine {

class DeviceProgram;
class RenderDevice;

// A GLSL ES 1.00 program kept as the text of one file with both stages (see ShaderStages). The
// device compiles it on first use. Resources::Load<Shader>("D2Rains") reads
// <content>/shaders/D2Rains.glsl.
//
// A shader may also draw its effect alone, as an overlay: when its file mentions OVERLAY in an
// #if or #ifdef, the same file compiled with OVERLAY defined must write, without reading the
// picture, the premultiplied colour its effect lays over the picture (alpha: how much of the picture
// it hides), so that the effect = overlay + picture × (1 − overlay alpha). The engine may then draw
// the overlay at a lower resolution (`#pragma overlay_scale(0.25)`: a quarter of the picture's width
// and height; 1 without it) and lay it over the picture.
//
// An overlay that is mostly empty (snowflakes) may also be drawn as quads only where it shows: when
// the file also names QUADS in an #if, the file compiled with OVERLAY and QUADS defined draws the
// quads a pass hands its material (Material::SetQuads), with the default vertex stage (positions
// in clip space, v_texcoord and v_color as the pass made them), each laid over the picture as a
// premultiplied colour.
//
// Values the engine gives every program that declares them: `_MainTex` (the picture being drawn
// or blitted), `_Time` (t/20, t, 2t, 3t in seconds of game time), `_ScreenParams` (target width,
// height, 1 + 1/width, 1 + 1/height), `_MainTex_TexelSize` (1/width, 1/height, width, height) and
// `u_matrix`.
class Shader {
public:
    static std::shared_ptr<Shader> FromSource(std::string name, std::string fileText);

    const std::string& name() const { return name_; }
    const std::string& source() const { return source_; }
    const ShaderStages& stages() const { return stages_; }

    // Read from the text, whatever the device.
    const std::vector<UniformDeclaration>& declaredUniforms() const { return declared_; }
    bool Declares(std::string_view uniform) const;

    // The device's program, compiled once per device on first use and kept; null (with one log
    // line for this device) when it does not compile.
    DeviceProgram* Program(RenderDevice& device) const;
    // A property a material can set: the device's own lookup when a device exists (the program
    // is compiled once for it), else the text's.
    bool HasProperty(std::string_view uniform) const;

    // Unique for the life of the process, so caches of programs made from shaders know them apart.
    uint64_t serial() const { return serial_; }

    // The shader compiled with OVERLAY defined, or null when the file has no such variant.
    const std::shared_ptr<Shader>& Overlay() const;
    // The share of the picture's width and height its overlay needs (0..1].
    float overlayScale() const { return overlayScale_; }
    // The shader compiled with OVERLAY and QUADS defined, or null when the file has no such variant.
    const std::shared_ptr<Shader>& Quads() const;

private:
    Shader();
    struct Compiled {
        uint64_t device = 0;
        std::unique_ptr<DeviceProgram> program;  // null: it did not compile for that device
    };
    std::string name_;
    std::string source_;
    ShaderStages stages_;
    std::vector<UniformDeclaration> declared_;
    uint64_t serial_;
    mutable std::vector<Compiled> compiled_;
    bool hasOverlay_ = false;
    bool hasQuads_ = false;
    float overlayScale_ = 1;
    mutable std::shared_ptr<Shader> overlay_;
    mutable std::shared_ptr<Shader> quads_;
};

}  // namespace engine
