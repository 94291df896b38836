#pragma once

namespace engine {

// Size of the drawing surface in pixels (the window, or the offscreen picture when headless).
class Screen {
public:
    static int width();
    static int height();
    static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
    static void SetSize(int width, int height);
};

}  // namespace engine
