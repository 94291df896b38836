// The browser build compiles stb_vorbis's code from Debian's header here; the desktop links
// Debian's libstb, made from the same header.
#pragma clang diagnostic ignored "-Weverything"  // stb's own code, as it comes

#include <stb/stb_vorbis.h>
