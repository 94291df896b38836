#include "platform/render/Shader.h"

#include <algorithm>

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
    s->source_ = std::move(fileText);
    return s;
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
