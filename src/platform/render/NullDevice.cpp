/*
 * Stands in for a GPU by doing only the bookkeeping of a device. CreateProgram learns the uniforms
 * from the GLSL text through ParseDeclaredUniforms, so HasUniform can answer without a compiler,
 * while BindTarget and Draw just add to the shared statistics.
 */
#include "platform/render/NullDevice.h"

#include <algorithm>

#include "platform/render/GlslUniforms.h"

namespace engine {
namespace {

class NullTexture : public DeviceTexture {};

class NullTarget : public DeviceTarget {
public:
    DeviceTexture& color() override { return color_; }

private:
    NullTexture color_;
};

class NullProgram : public DeviceProgram {
public:
    explicit NullProgram(std::vector<UniformDeclaration> uniforms) : uniforms_(std::move(uniforms)) {}
    bool HasUniform(std::string_view name) const override {
        // The answer covers declared uniforms, including those the shader never reads, which a GL
        // compiler may drop.
        return std::any_of(uniforms_.begin(), uniforms_.end(), [&](const auto& u) { return u.name == name; });
    }

private:
    std::vector<UniformDeclaration> uniforms_;
};

}  // namespace

std::unique_ptr<DeviceTexture> NullDevice::CreateTexture(const TextureUpload&) { return std::make_unique<NullTexture>(); }

std::unique_ptr<DeviceTarget> NullDevice::CreateTarget(int, int, bool) { return std::make_unique<NullTarget>(); }

// Merges the uniforms of both stages, the vertex stage's first, and keeps one entry for a name
// that both declare, as a linked program would. The entry point test looks for the word in the
// fragment text only.
std::unique_ptr<DeviceProgram> NullDevice::CreateProgram(const std::string& vertex, const std::string& fragment,
                                                         std::string& error) {
    auto uniforms = ParseDeclaredUniforms(vertex);
    for (auto& u : ParseDeclaredUniforms(fragment))
        if (std::none_of(uniforms.begin(), uniforms.end(), [&](const auto& v) { return v.name == u.name; }))
            uniforms.push_back(u);
    // A GPU would refuse a fragment stage without an entry point; so does this.
    if (fragment.find("main") == std::string::npos) {
        error = "the fragment stage has no main()";
        return nullptr;
    }
    return std::make_unique<NullProgram>(std::move(uniforms));
}

void NullDevice::BindTarget(DeviceTarget*, int, int) { ++stats_.targetsBound; }

void NullDevice::Draw(const DrawCall& call) {
    ++stats_.drawCalls;
    // Counts indexed triangles: the full-screen quad with its 6 indices adds 2.
    stats_.triangles += static_cast<int>(call.indexCount / 3);
}

}  // namespace engine
