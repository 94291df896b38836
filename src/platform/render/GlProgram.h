#pragma once
// Private to the GL back end.
#include <map>
#include <memory>
#include <string>

#include "platform/render/GlApi.h"
#include "platform/render/GlObjects.h"
#include "platform/render/RenderDevice.h"

namespace engine {

// A linked GL program and its active uniforms. Attribute locations are fixed (position 0,
// texcoord 1, colour 2), so every program reads the same vertex layout.
class GlProgram : public DeviceProgram {
public:
    struct Uniform {
        GLint location = -1;
        GLenum type = 0;
    };

    // Null with the compiler's or linker's words in `error`.
    static std::unique_ptr<GlProgram> Build(const std::string& vertex, const std::string& fragment, bool desktop,
                                            const std::shared_ptr<GlObjects>& objects, std::string& error);
    ~GlProgram() override;

    // The GL lookup: a uniform the program uses (the compiler drops declared ones it never reads).
    bool HasUniform(std::string_view name) const override;
    const Uniform* Find(std::string_view name) const;
    const std::map<std::string, Uniform, std::less<>>& uniforms() const { return uniforms_; }
    GLuint id() const { return id_; }

    static constexpr GLuint kPosition = 0, kTexcoord = 1, kColor = 2;

private:
    GlProgram() = default;
    GLuint id_ = 0;
    std::map<std::string, Uniform, std::less<>> uniforms_;
    mutable std::map<std::string, GLint, std::less<>> lookups_;
    std::weak_ptr<GlObjects> objects_;
};

}  // namespace engine
