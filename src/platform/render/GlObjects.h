#pragma once
// Private to the GL back end.
#include <memory>
#include <set>

#include "platform/render/GlApi.h"

namespace engine {

// The GL objects a device has made and not yet freed. Handles keep it weakly: while the device
// lives a handle frees its object; the device frees whatever is left (the engine's own shaders,
// textures cached in Resources) while its context still lives, and from then on handles leave
// the dead context alone.
struct GlObjects {
    std::set<GLuint> textures, framebuffers, programs;

    void FreeAll() {
        for (GLuint t : textures) glDeleteTextures(1, &t);
        for (GLuint f : framebuffers) glDeleteFramebuffers(1, &f);
        for (GLuint p : programs) glDeleteProgram(p);
        textures.clear();
        framebuffers.clear();
        programs.clear();
    }
};

}  // namespace engine
