/*
 * Turns a vertex and a fragment text into a linked GL program and answers questions about its
 * uniforms. Build calls Link, which calls Compile for each stage, and then reads the active
 * uniforms into the table that Find serves; HasUniform asks GL by name and remembers the answer.
 * The program's id also sits in the device's shared GlObjects, so either the handle or the device
 * frees it, whichever comes first.
 */
#include "platform/render/GlProgram.h"

#include <vector>

#include "platform/render/ShaderStages.h"

namespace engine {
namespace {

// Gives back 0 with the log in `error` on failure; GL uses 0 for no shader, so callers can test
// for it. A shader that compiled belongs to the caller.
GLuint Compile(GLenum kind, const std::string& text, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte is kept, so log.data() is a valid empty string when the driver
        // has no log to give.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex stage: " : "fragment stage: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const std::string& vertex, const std::string& fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Bound locations take effect at link time, so these calls must come before glLinkProgram.
    glBindAttribLocation(program, GlProgram::kPosition, kPositionAttribute);
    glBindAttribLocation(program, GlProgram::kTexcoord, kTexcoordAttribute);
    glBindAttribLocation(program, GlProgram::kColor, kColorAttribute);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion and frees it with its program, so neither
    // outcome below has shaders left to clean up.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::Build(const std::string& vertex, const std::string& fragment, bool desktop,
                                            const std::shared_ptr<GlObjects>& objects, std::string& error) {
    GLuint id = Link(vertex, fragment, error);
    if (!id && desktop) {
        // Desktop drivers without ES 1.00 support take the same text as GLSL 1.20.
        std::string first = error;
        id = Link(ToDesktopGlsl(vertex), ToDesktopGlsl(fragment), error);
        // When both attempts fail, the first message is kept, because it speaks of the text as it
        // was passed in. After a successful second attempt `error` still holds the first one's
        // words, so callers must go by the returned pointer.
        if (!id) error = first;
    }
    if (!id) return nullptr;

    std::unique_ptr<GlProgram> p(new GlProgram());
    p->id_ = id;
    p->objects_ = objects;
    objects->programs.insert(id);
    GLint count = 0, maxLength = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(id, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::vector<char> name(static_cast<size_t>(maxLength > 0 ? maxLength : 1) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &size, &type, name.data());
        std::string n(name.data(), static_cast<size_t>(length));
        // GL reports an array under its first element: "_Taps[0]" is stored as "_Taps", the name a
        // caller would use.
        if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
        p->uniforms_[n] = {glGetUniformLocation(id, n.c_str()), type};
    }
    return p;
}

GlProgram::~GlProgram() {
    // The lock fails once the device's objects are gone, and erase gives 0 when FreeAll has
    // already taken the id, so the program is not deleted twice.
    if (auto objects = objects_.lock(); objects && objects->programs.erase(id_)) glDeleteProgram(id_);
}

// Misses are remembered as -1 as well, so a name costs one GL lookup however often it is asked.
// The expired test comes first because the lookup needs a living context.
bool GlProgram::HasUniform(std::string_view name) const {
    if (objects_.expired()) return false;
    auto it = lookups_.find(name);
    if (it == lookups_.end()) {
        std::string n(name);
        it = lookups_.emplace(n, glGetUniformLocation(id_, n.c_str())).first;
    }
    return it->second != -1;
}

const GlProgram::Uniform* GlProgram::Find(std::string_view name) const {
    auto it = uniforms_.find(name);
    return it != uniforms_.end() ? &it->second : nullptr;
}

}  // namespace engine
