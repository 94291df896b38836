#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct UniformDeclaration {
    std::string type;  // "float", "vec4", "sampler2D", ...
    std::string name;
    int arraySize = 0;  // 0 when not an array
    bool operator==(const UniformDeclaration&) const = default;
};

// The uniforms a GLSL text declares, in order, each name once. Comments and preprocessor lines are
// skipped; a declaration inside a disabled #if block still counts (the text is not preprocessed).
std::vector<UniformDeclaration> ParseDeclaredUniforms(std::string_view glsl);

}  // namespace engine
