#pragma once
// Private to the GL back end: the GL ES 2.0 entry points, and what the context offers beyond them.
// On the desktop epoxy finds them in the driver; in a browser they are WebGL 1, through
// emscripten's GL library.
#if defined(__EMSCRIPTEN__)
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// The context's version, major * 10 + minor: 20 for GL ES 2.0 (and WebGL 1), 32 for ES 3.2.
int Version();
// Desktop GL rather than GL ES.
bool IsDesktop();
bool HasExtension(const char* name);
// Whether the window's swaps wait for the display; a browser's animation frames pace them
// already, so there it changes nothing.
void WaitForDisplay(bool on);

}  // namespace engine::gl
