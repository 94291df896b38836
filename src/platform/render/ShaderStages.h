#pragma once
#include <string>
#include <string_view>

namespace engine {

// The two stages of a shader file. A file holds both, each inside `#ifdef VERTEX` / `#ifdef
// FRAGMENT`; the shared part (precision, varyings) sits outside them. A file that never mentions
// VERTEX gets the full-screen stage below, which passes `v_texcoord` and `v_color` on.
struct ShaderStages {
    std::string vertex;
    std::string fragment;
};

ShaderStages SplitShaderStages(std::string_view fileText);

// Attribute names every vertex stage may use, and the matrix the engine sets.
inline constexpr const char* kPositionAttribute = "a_position";  // vec3
inline constexpr const char* kTexcoordAttribute = "a_texcoord";  // vec2
inline constexpr const char* kColorAttribute = "a_color";        // vec4
inline constexpr const char* kMatrixUniform = "u_matrix";        // mat4: world to clip (identity for a blit)

// The same GLSL ES 1.00 stage for a desktop GL 2.1 context that rejects `#version 100`.
std::string ToDesktopGlsl(std::string_view stage);

}  // namespace engine
