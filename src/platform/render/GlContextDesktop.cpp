/*
 * Answers through epoxy, and paces swaps through SDL, for whichever GL context is current, so one
 * must be current first.
 */
#include <SDL.h>

#include "platform/render/GlApi.h"

namespace engine::gl {

int Version() { return epoxy_gl_version(); }
bool IsDesktop() { return epoxy_is_desktop_gl(); }
bool HasExtension(const char* name) { return epoxy_has_gl_extension(name); }
void WaitForDisplay(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

}  // namespace engine::gl
