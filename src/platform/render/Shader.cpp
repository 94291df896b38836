#include "platform/render/Shader.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"

namespace engine {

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
    if (program_ && programDevice_ == device.serial()) return program_.get();
    if (failedDevice_ == device.serial()) return nullptr;
    program_.reset();
    programDevice_ = 0;
    std::string error;
    auto program = device.CreateProgram(stages_.vertex, stages_.fragment, error);
    if (!program) {
        failedDevice_ = device.serial();
        Log::Write("Shader '" + name_ + "' does not compile: " + error);
        return nullptr;
    }
    program_ = std::move(program);
    programDevice_ = device.serial();
    return program_.get();
}

bool Shader::HasProperty(std::string_view uniform) const {
    RenderDevice* device = RenderDevice::current();
    if (!device) return Declares(uniform);
    DeviceProgram* program = Program(*device);
    return program && program->HasUniform(uniform);
}

}  // namespace engine
