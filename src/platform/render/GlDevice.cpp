#include "platform/render/GlDevice.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlObjects.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureFile.h"

namespace engine {
namespace {

class GlTexture : public DeviceTexture {
public:
    // Takes ownership of the id and lists it, so that the device can free it if this object is
    // still around at shutdown.
    GlTexture(GLuint id, const std::shared_ptr<GlObjects>& objects) : id(id), objects_(objects) {
        objects->textures.insert(id);
    }
    ~GlTexture() override {
        // Deletes the id only if the list still exists and still held it; otherwise no GL call is
        // made, as the id is no longer this object's to free.
        if (auto objects = objects_.lock(); objects && objects->textures.erase(id)) glDeleteTextures(1, &id);
    }
    GLuint id;

private:
    std::weak_ptr<GlObjects> objects_;
};

class GlTarget : public DeviceTarget {
public:
    GlTarget(GLuint fbo, std::unique_ptr<GlTexture> color, const std::shared_ptr<GlObjects>& objects)
        : fbo(fbo), color_(std::move(color)), objects_(objects) {
        objects->framebuffers.insert(fbo);
    }
    // The body runs before the members are destroyed, so the framebuffer goes before the texture
    // attached to it.
    ~GlTarget() override {
        if (auto objects = objects_.lock(); objects && objects->framebuffers.erase(fbo)) glDeleteFramebuffers(1, &fbo);
    }
    DeviceTexture& color() override { return *color_; }
    GLuint fbo;

private:
    std::unique_ptr<GlTexture> color_;
    std::weak_ptr<GlObjects> objects_;
};

// The window's own framebuffer as a target: bound like a picture, never sampled, never freed.
class GlSurfaceTarget : public DeviceTarget {
public:
    explicit GlSurfaceTarget(GLuint fbo) : fbo(fbo) {}
    // The window has no texture to sample, so this returns a placeholder. It is not a GlTexture
    // and must not be cast to one.
    DeviceTexture& color() override { return none_; }
    GLuint fbo;

private:
    class None : public DeviceTexture {} none_;
};

// A power of two has a single bit set: 64 & 63 is 0, while 96 & 95 is 64.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

struct GlDevice::State {
    std::shared_ptr<GlObjects> objects = std::make_shared<GlObjects>();
    bool desktop = false;
    bool fullNpot = false;  // mipmaps and repeat for any size (ES 3, desktop, or the ES 2 extension)
    GLint maxTextureSize = 2048;
    // Size given to the last BindTarget, which Draw needs for its scissor box.
    int targetWidth = 0, targetHeight = 0;
    GLint surfaceFramebuffer = 0;  // not always 0: iOS draws into a framebuffer of SDL's
    GLuint vertexBuffer = 0, indexBuffer = 0;
    bool loggedTooLarge = false;
    bool bgraTargets = false;  // pictures to draw into kept in BGRA order
    std::unique_ptr<GlSurfaceTarget> surfaceTarget;
};

GlDevice::GlDevice(GlSurface surface) : state_(std::make_unique<State>()), surface_(std::move(surface)) {
    State& s = *state_;
    s.desktop = gl::IsDesktop();
    int version = gl::Version();
    s.fullNpot = s.desktop || version >= 30 || gl::HasExtension("GL_OES_texture_npot");
    s.bgraTargets = !s.desktop && gl::HasExtension("GL_EXT_texture_format_BGRA8888");
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &s.maxTextureSize);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &s.surfaceFramebuffer);
    glGenBuffers(1, &s.vertexBuffer);
    glGenBuffers(1, &s.indexBuffer);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

GlDevice::~GlDevice() {
    glDeleteBuffers(1, &state_->vertexBuffer);
    glDeleteBuffers(1, &state_->indexBuffer);
    // Frees what textures, targets and programs still hold while the context exists. Dropping the
    // list afterwards turns their later destructors into no-ops.
    state_->objects->FreeAll();
    state_->objects.reset();
}

std::unique_ptr<DeviceTexture> GlDevice::CreateTexture(const TextureUpload& upload) {
    State& s = *state_;
    if (upload.width > s.maxTextureSize || upload.height > s.maxTextureSize) {
        if (!s.loggedTooLarge)
            Log::Write("A picture of " + std::to_string(upload.width) + "x" + std::to_string(upload.height) +
                       " is larger than this GPU's " + std::to_string(s.maxTextureSize) + " pixels; it is not drawn");
        s.loggedTooLarge = true;
        return nullptr;
    }
    bool anySize = s.fullNpot || (IsPowerOfTwo(upload.width) && IsPowerOfTwo(upload.height));
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, upload.width, upload.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, upload.rgba);
    // Mipmaps keep a truck drawn small (the camera pulled back) free of shimmer. The build makes
    // them for its pictures; pictures made at run time (the text's glyphs) get them made here, as
    // the build makes them: a software GPU would build a program of its own to make them, at a
    // cost of a good part of the start.
    bool mipmaps = upload.mipmaps && upload.smooth && anySize;
    std::vector<std::vector<uint8_t>> made;
    std::vector<const uint8_t*> smaller = upload.smallerLevels;
    if (mipmaps && smaller.empty() && upload.rgba) {
        const uint8_t* above = upload.rgba;
        for (int w = upload.width, h = upload.height; w > 1 || h > 1; w = TextureFile::LevelWidth(w, 1), h = TextureFile::LevelWidth(h, 1)) {
            made.push_back(TextureFile::HalfLevel(above, w, h));
            above = made.back().data();
            smaller.push_back(above);
        }
    }
    if (mipmaps && !smaller.empty()) {
        for (size_t l = 0; l < smaller.size(); ++l) {
            const int level = static_cast<int>(l + 1);
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, std::max(1, upload.width >> level), std::max(1, upload.height >> level),
                         0, GL_RGBA, GL_UNSIGNED_BYTE, smaller[l]);
        }
    } else if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);  // no pixels to make them from (a picture drawn into)
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : (upload.smooth ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, upload.smooth ? GL_LINEAR : GL_NEAREST);
    GLint wrap = upload.repeat && anySize ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, upload.repeatVertically ? wrap : GL_CLAMP_TO_EDGE);
    return std::make_unique<GlTexture>(id, s.objects);
}

std::unique_ptr<DeviceTarget> GlDevice::CreateTarget(int width, int height, bool layered) {
    State& s = *state_;
    GLuint tex = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // A picture of many layers in the screen's own byte order where the GPU offers it: a software
    // GPU draws into it on its fast paths (about half the work of a frame); it samples the common
    // order faster, so pictures that are read more than drawn keep that. A real GPU does not mind.
    const GLenum format = layered && s.bgraTargets ? GL_BGRA_EXT : GL_RGBA;
    // ES 2 wants the internal format and the pixel format to be the same, so both change together.
    // The null pointer reserves storage without filling it; the contents are undefined until
    // cleared or drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    auto color = std::make_unique<GlTexture>(tex, s.objects);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Returns to the window's framebuffer, not to the one bound before, so a caller in the middle
    // of a frame must bind its target again.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(s.surfaceFramebuffer));
    auto target = std::make_unique<GlTarget>(fbo, std::move(color), s.objects);
    if (status != GL_FRAMEBUFFER_COMPLETE && s.bgraTargets) {
        // Clearing the flag before the call limits the recursion to one retry, and later targets
        // go straight to the common order.
        s.bgraTargets = false;  // offered, but not to draw into: the common order then
        target.reset();
        return CreateTarget(width, height, layered);
    }
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Write("Cannot draw into a " + std::to_string(width) + "x" + std::to_string(height) +
                   " picture on this GPU (framebuffer status " + std::to_string(status) + ")");
        // Dropping the target here also deletes its framebuffer and texture.
        return nullptr;
    }
    return target;
}

std::unique_ptr<DeviceProgram> GlDevice::CreateProgram(const std::string& vertex, const std::string& fragment,
                                                       std::string& error) {
    return GlProgram::Build(vertex, fragment, state_->desktop, state_->objects, error);
}

// Null when the surface reports no size; otherwise made on first use and kept, so the pointer
// stays the same for BindTarget's comparison.
DeviceTarget* GlDevice::SurfaceTarget() {
    if (!surface_.size) return nullptr;
    if (!state_->surfaceTarget) state_->surfaceTarget = std::make_unique<GlSurfaceTarget>(static_cast<GLuint>(state_->surfaceFramebuffer));
    return state_->surfaceTarget.get();
}

void GlDevice::BindTarget(DeviceTarget* target, int width, int height) {
    GLuint fbo = static_cast<GLuint>(state_->surfaceFramebuffer);
    // The window's target is checked first because it is not a GlTarget and the cast below would
    // be wrong for it. The extra test stops a null target from matching a surface target not made
    // yet; null also means the window.
    if (target == state_->surfaceTarget.get() && target) fbo = state_->surfaceTarget->fbo;
    else if (target) fbo = static_cast<GlTarget*>(target)->fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    state_->targetWidth = width;
    state_->targetHeight = height;
    ++stats_.targetsBound;
}

void GlDevice::Clear(Color c) {
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlDevice::Draw(const DrawCall& call) {
    auto* program = static_cast<GlProgram*>(call.program);
    if (!program || call.indexCount == 0) return;
    State& s = *state_;
    glUseProgram(program->id());

    GLint unit = 0;
    std::vector<GLint> samplersSet;
    bool unreadablePicture = false;
    auto bindTexture = [&](GLint location, const Texture& texture, bool main = false) {
        // Making a texture binds it, so the unit is chosen first.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        auto* t = static_cast<GlTexture*>(texture.Resolve(*this));
        // A picture whose file cannot be read (said once by the texture) is drawn as a missing one:
        // not at all; any other sampler of a pass reads white instead.
        if (!t && main) unreadablePicture = true;
        if (!t && &texture != Texture::White().get()) t = static_cast<GlTexture*>(Texture::White()->Resolve(*this));
        glBindTexture(GL_TEXTURE_2D, t ? t->id : 0);
        glUniform1i(location, unit);
        samplersSet.push_back(location);
        ++unit;
    };
    if (call.values)
        for (const ShaderValue& v : *call.values) {
            const GlProgram::Uniform* u = program->Find(v.name);
            if (!u || u->location < 0) continue;
            switch (v.kind) {
                case ShaderValue::Kind::Float:
                    if (u->type == GL_FLOAT) glUniform1f(u->location, v.data[0]);
                    break;
                case ShaderValue::Kind::Vector:
                    if (u->type == GL_FLOAT_VEC4) glUniform4fv(u->location, 1, v.data);
                    else if (u->type == GL_FLOAT_VEC3) glUniform3fv(u->location, 1, v.data);
                    else if (u->type == GL_FLOAT_VEC2) glUniform2fv(u->location, 1, v.data);
                    else if (u->type == GL_FLOAT) glUniform1f(u->location, v.data[0]);
                    break;
                case ShaderValue::Kind::Matrix:
                    if (u->type == GL_FLOAT_MAT4) glUniformMatrix4fv(u->location, 1, GL_FALSE, v.data);
                    break;
                case ShaderValue::Kind::Texture:
                    if (u->type == GL_SAMPLER_2D && v.texture) bindTexture(u->location, *v.texture, v.name == "_MainTex");
                    break;
            }
        }
    // A sampler given nothing (a pass whose texture setting is empty) reads white, not whatever
    // picture happens to sit on its unit.
    for (const auto& [name, u] : program->uniforms())
        if (u.type == GL_SAMPLER_2D && std::find(samplersSet.begin(), samplersSet.end(), u.location) == samplersSet.end())
            bindTexture(u.location, *Texture::White());
    glActiveTexture(GL_TEXTURE0);
    if (unreadablePicture) return;

    if (call.blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, call.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }

    glBindBuffer(GL_ARRAY_BUFFER, s.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.vertexCount * sizeof(Vertex)), call.vertices, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.indexCount * sizeof(uint16_t)), call.indices,
                 GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(GlProgram::kPosition);
    glVertexAttribPointer(GlProgram::kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(GlProgram::kTexcoord);
    glVertexAttribPointer(GlProgram::kTexcoord, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(GlProgram::kColor);
    glVertexAttribPointer(GlProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, r)));
    if (call.keepRowsBelow > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, call.keepRowsBelow, s.targetWidth, std::max(0, s.targetHeight - call.keepRowsBelow));
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(call.indexCount), GL_UNSIGNED_SHORT, nullptr);
    if (call.keepRowsBelow > 0) glDisable(GL_SCISSOR_TEST);

    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(call.indexCount / 3);
}

// Reads from the framebuffer bound at the moment, with y counted from the bottom. The buffer must
// hold width * height * 4 bytes.
bool GlDevice::ReadPixels(int x, int y, int width, int height, uint8_t* rgba) {
    // Discards errors left by earlier calls, so the check at the end speaks for this read alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return glGetError() == GL_NO_ERROR;
}

bool GlDevice::SurfaceSize(int& width, int& height) {
    if (!surface_.size) return false;
    surface_.size(width, height);
    // A surface with no area counts as a failure, though width and height have been written by
    // then.
    return width > 0 && height > 0;
}

void GlDevice::Swap() {
    if (surface_.swap) surface_.swap();
    // Swapping an offscreen surface (a pbuffer: SDL's offscreen driver) or drawing with no surface
    // at all sends nothing to the GPU; a software GPU then queues every frame's work unrun, and
    // memory grows by megabytes a second. Flushing keeps at most a frame in flight.
    glFlush();
}

}  // namespace engine
