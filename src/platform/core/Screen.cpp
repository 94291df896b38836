/*
 * Holds the surface size, 1280 by 720 until SetSize replaces it; a size with a non-positive side
 * is ignored whole.
 */
#include "platform/core/Screen.h"

namespace engine {
namespace {
int gWidth = 1280;
int gHeight = 720;
}  // namespace
int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
void Screen::SetSize(int width, int height) {
    if (width > 0 && height > 0) {
        gWidth = width;
        gHeight = height;
    }
}
}  // namespace engine
