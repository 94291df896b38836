#include "platform/render/Shader.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"

namespace engine {
namespace {
uint64_t gNextSerial = 1;

// `#if...` lines that name `word` (OVERLAY: the file has an overlay of its own; QUADS: it can draw
// it as quads). (Read by hand: a regular expression would cost more than the rest of loading a
// shader.)
bool MentionsInCondition(std::string_view text, std::string_view word) {
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        size_t line = text.rfind('\n', at);
        line = line == std::string_view::npos ? 0 : line + 1;
        std::string_view head = text.substr(line, at - line);
        size_t hash = head.find_first_not_of(" \t");
        if (hash != std::string_view::npos && head[hash] == '#' && head.find("if", hash) != std::string_view::npos) return true;
    }
    return false;
}

// The file with `defines` right after the version line, which must stay first.
std::string WithDefines(std::string text, const std::string& defines) {
    size_t at = 0;
    if (size_t v = text.find("#version"); v != std::string::npos && text.find_first_not_of(" \t\r\n") == v)
        at = text.find('\n', v) == std::string::npos ? text.size() : text.find('\n', v) + 1;
    text.insert(at, defines);
    return text;
}

// `#pragma overlay_scale(0.25)`: the share of the picture's size its overlay needs; 1 without.
float OverlayScale(std::string_view text) {
    size_t at = text.find("overlay_scale");
    if (at == std::string_view::npos) return 1;
    size_t open = text.find('(', at), close = text.find(')', at);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return 1;
    try {
        return std::clamp(std::stof(std::string(text.substr(open + 1, close - open - 1))), 0.05f, 1.0f);
    } catch (const std::exception&) {
        return 1;
    }
}
}  // namespace

Shader::Shader() : serial_(gNextSerial++) {}

std::shared_ptr<Shader> Shader::FromSource(std::string name, std::string fileText) {
    std::shared_ptr<Shader> s(new Shader());
    s->name_ = std::move(name);
    s->stages_ = SplitShaderStages(fileText);
    // Both stages' declarations: what the vertex stage adds (a default stage's u_matrix) counts too.
    s->declared_ = ParseDeclaredUniforms(s->stages_.vertex);
    for (auto& d : ParseDeclaredUniforms(s->stages_.fragment))
        if (!s->Declares(d.name)) s->declared_.push_back(d);
    s->hasOverlay_ = MentionsInCondition(fileText, "OVERLAY");
    s->hasQuads_ = s->hasOverlay_ && MentionsInCondition(fileText, "QUADS");
    s->overlayScale_ = OverlayScale(fileText);
    s->source_ = std::move(fileText);
    return s;
}

const std::shared_ptr<Shader>& Shader::Overlay() const {
    if (hasOverlay_ && !overlay_) {
        overlay_ = FromSource(name_ + " (overlay)", WithDefines(source_, "#define OVERLAY 1\n"));
        overlay_->overlayScale_ = overlayScale_;
        overlay_->hasOverlay_ = overlay_->hasQuads_ = false;
    }
    return overlay_;
}

const std::shared_ptr<Shader>& Shader::Quads() const {
    if (hasQuads_ && !quads_) {
        quads_ = FromSource(name_ + " (quads)", WithDefines(source_, "#define OVERLAY 1\n#define QUADS 1\n"));
        quads_->hasOverlay_ = quads_->hasQuads_ = false;
    }
    return quads_;
}

bool Shader::Declares(std::string_view uniform) const {
    return std::any_of(declared_.begin(), declared_.end(), [&](const auto& d) { return d.name == uniform; });
}

DeviceProgram* Shader::Program(RenderDevice& device) const {
    for (const Compiled& c : compiled_)
        if (c.device == device.serial()) return c.program.get();
    std::string error;
    auto program = device.CreateProgram(stages_.vertex, stages_.fragment, error);
    if (!program) Log::Write("Shader '" + name_ + "' does not compile: " + error);
    compiled_.push_back({device.serial(), std::move(program)});
    return compiled_.back().program.get();
}

bool Shader::HasProperty(std::string_view uniform) const {
    RenderDevice* device = RenderDevice::current();
    if (!device) return Declares(uniform);
    DeviceProgram* program = Program(*device);
    return program && program->HasUniform(uniform);
}

}  // namespace engine
