#include <cstdio>
#include <cstring>
#include <string>

#include "platform/render/GlApi.h"

namespace engine::gl {

// WebGL 1 is GL ES 2.0 ("OpenGL ES 2.0 (WebGL 1.0 ...)"), WebGL 2 is ES 3.0.
int Version() {
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 20;
    return major * 10 + minor;
}

bool IsDesktop() { return false; }

bool HasExtension(const char* name) {
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!list) return false;
    const size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length)
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
    return false;
}

// The page's animation frames pace the swaps; SDL's call would set a main loop's timing before
// there is one.
void WaitForDisplay(bool) {}

}  // namespace engine::gl
