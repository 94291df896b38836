#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderFixture.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Window.h"

using namespace engine;

namespace {

TEST(WindowTest, NoGlContextIsAClearError) {
    UseOffscreenVideo();
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);  // SDL's driver without any GL
    WindowSettings settings;
    settings.offscreen = true;
    try {
        Window::Open(settings);
        FAIL() << "a window without GL opened";
    } catch (const GraphicsError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("No OpenGL ES 2.0 or OpenGL 2.1 context"), std::string::npos) << message;
        EXPECT_NE(message.find("dummy"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    }
    // The video system was put back: a working driver opens afterwards.
    UseOffscreenVideo();
    auto window = Window::Open(settings);
    EXPECT_STREQ(window->device().name(), "GL");
}

TEST(WindowTest, OffscreenPictureFollowsTheScreenSize) {
    UseOffscreenVideo();
    WindowSettings settings;
    settings.offscreen = true;
    settings.width = 96;
    settings.height = 72;  // 4:3
    auto window = Window::Open(settings);
    EXPECT_EQ(Screen::width(), 96);
    EXPECT_EQ(Screen::height(), 72);

    World world;
    Renderer renderer(world, window->device());
    auto& cam = world.CreateGameObject("Camera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().backgroundColor = {1, 0, 0, 1};
    world.Frame(1 / 60.f);
    std::vector<uint8_t> px;
    EXPECT_TRUE(renderer.ReadPixels(95, 71, 1, 1, px));
    Screen::SetSize(195, 90);  // 19.5:9
    world.Frame(1 / 60.f);
    EXPECT_EQ(window->width(), 195);
    EXPECT_TRUE(renderer.ReadPixels(194, 89, 1, 1, px));
    EXPECT_TRUE(Near(renderer.ReadPixel(194, 89), {1, 0, 0, 1}));
}

}  // namespace
