// The browser build compiles stb's code from Debian's headers here; the desktop links Debian's
// libstb, made from the same headers.
#pragma clang diagnostic ignored "-Weverything"  // stb's own code, as it comes

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
