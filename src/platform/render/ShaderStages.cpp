/*
 * Turns the text of one shader file into two complete stages and adapts a stage for desktop GL.
 * The version line is split off first, since each stage must start with it; the define that
 * selects the stage goes next, then the shared body. Text without a vertex section gets the
 * built-in vertex stage.
 */
#include "platform/render/ShaderStages.h"

#include <regex>

namespace engine {
namespace {

constexpr const char* kDefaultVertexStage = R"(
attribute vec3 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_color;
uniform mat4 u_matrix;
varying vec2 v_texcoord;
varying vec4 v_color;
void main() {
    v_texcoord = a_texcoord;
    v_color = a_color;
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

// Splits off a leading `#version` line (it must stay first in each stage).
void TakeVersion(std::string_view text, std::string& version, std::string& body) {
    size_t i = text.find_first_not_of(" \t\r\n");
    if (i != std::string_view::npos && text.compare(i, 8, "#version") == 0) {
        size_t eol = text.find('\n', i);
        version = std::string(text.substr(i, eol == std::string_view::npos ? std::string_view::npos : eol - i));
        // `#line 1` (ES 1.00: the next line is line 2) keeps compiler messages on the file's lines.
        body = "\n#line 1\n" + std::string(eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1));
    } else {
        version = "#version 100";
        body = "\n#line 0\n" + std::string(text);
    }
}

bool MentionsVertexStage(std::string_view text) {
    static const std::regex marker(R"(#\s*if(def)?\b[^\n]*\bVERTEX\b)");
    return std::regex_search(text.begin(), text.end(), marker);
}

}  // namespace

ShaderStages SplitShaderStages(std::string_view fileText) {
    std::string version, body;
    TakeVersion(fileText, version, body);
    ShaderStages stages;
    if (MentionsVertexStage(fileText))
        stages.vertex = version + "\n#define VERTEX 1" + body;
    else
        stages.vertex = version + "\n" + kDefaultVertexStage;
    // The body starts with a line break, which ends the define.
    stages.fragment = version + "\n#define FRAGMENT 1" + body;
    return stages;
}

std::string ToDesktopGlsl(std::string_view stage) {
    std::string s(stage);
    static const std::regex version(R"(#version[^\n]*)");
    static const std::regex precisionStatement(R"(\bprecision\s+\w+\s+\w+\s*;)");
    // Whole statements must go before the qualifiers are defined as empty: `precision mediump
    // float;` would otherwise shrink to `precision float;`, which does not compile.
    s = std::regex_replace(s, precisionStatement, "");
    s = std::regex_replace(s, version, "#version 120\n#define lowp\n#define mediump\n#define highp",
                           std::regex_constants::format_first_only);
    return s;
}

}  // namespace engine
