#pragma once
#include <memory>
#include <vector>

namespace engine {

class RenderDevice;
class World;

// Draws the world's UI canvases over the picture bound on the device, in screen pixels.
class UiPainter {
public:
    // Returns how many UI elements were drawn; `shown` receives the pictures and fonts drawn.
    static int DrawWorld(World& world, RenderDevice& device, int width, int height,
                         std::vector<std::shared_ptr<void>>* shown = nullptr);
};

}  // namespace engine
