#include "platform/render/Shader.h"

#include <algorithm>
#include <regex>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"

namespace engine {
namespace {
uint64_t gNextSerial = 1;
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
    static const std::regex overlay(R"(#\s*if(n?def)?\b[^\n]*\bOVERLAY\b)");
    static const std::regex scale(R"(#\s*pragma\s+overlay_scale\s*\(\s*([0-9.]+)\s*\))");
    s->hasOverlay_ = std::regex_search(fileText, overlay);
    if (std::smatch m; std::regex_search(fileText, m, scale)) s->overlayScale_ = std::clamp(std::stof(m[1].str()), 0.05f, 1.0f);
    s->source_ = std::move(fileText);
    return s;
}

const std::shared_ptr<Shader>& Shader::Overlay() const {
    if (hasOverlay_ && !overlay_) {
        // OVERLAY defined right after the version line, which must stay first.
        std::string text = source_;
        size_t at = 0;
        if (size_t v = text.find("#version"); v != std::string::npos && text.find_first_not_of(" \t\r\n") == v)
            at = text.find('\n', v) == std::string::npos ? text.size() : text.find('\n', v) + 1;
        text.insert(at, "#define OVERLAY 1\n");
        overlay_ = FromSource(name_ + " (overlay)", text);
        overlay_->overlayScale_ = overlayScale_;
        overlay_->hasOverlay_ = false;
    }
    return overlay_;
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
