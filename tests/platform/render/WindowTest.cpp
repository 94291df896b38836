#include <gtest/gtest.h>

#include <SDL.h>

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

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// A real window (on the display-less driver, which keeps SDL's window rules): the shortcut keys
// switch full screen and are not passed on, and Screen takes every new size at once.
TEST(WindowTest, F11AndAltEnterSwitchFullScreenAndScreenFollowsAtOnce) {
    UseOffscreenVideo();
    WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    auto window = Window::Open(settings);
    ASSERT_FALSE(window->fullScreen());
    EXPECT_EQ(Screen::width(), 1280);

    EXPECT_TRUE(window->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_F11)));
    EXPECT_TRUE(window->fullScreen());
    EXPECT_EQ(Screen::width(), window->width());
    EXPECT_EQ(Screen::height(), window->height());
    EXPECT_TRUE(window->HandleEvent(KeyEvent(SDL_KEYUP, SDLK_F11)));

    EXPECT_TRUE(window->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)));
    EXPECT_FALSE(window->fullScreen());
    EXPECT_TRUE(window->HandleEvent(KeyEvent(SDL_KEYUP, SDLK_RETURN)));  // Alt may be let go first
    // Enter alone, and other keys, are the game's.
    EXPECT_FALSE(window->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_RETURN)));
    EXPECT_FALSE(window->HandleEvent(KeyEvent(SDL_KEYUP, SDLK_RETURN)));
    EXPECT_FALSE(window->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_LEFT)));
    EXPECT_FALSE(window->fullScreen());

    // Any shape: a portrait-ish window, then one resized by the player (the size event).
    window->Resize(720, 1000);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1000);
    SDL_SetWindowSize(SDL_GetWindowFromID(window->id()), 1050, 450);
    Screen::SetSize(1, 1);  // stale until the event comes
    SDL_Event e;
    while (SDL_PollEvent(&e)) window->HandleEvent(e);
    EXPECT_EQ(Screen::width(), 1050);
    EXPECT_EQ(Screen::height(), 450);
}

TEST(WindowTest, OffscreenThereIsNoFullScreenAndResizeSetsThePicture) {
    UseOffscreenVideo();
    WindowSettings settings;
    settings.offscreen = true;
    auto window = Window::Open(settings);
    EXPECT_TRUE(window->HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_F11)));
    EXPECT_FALSE(window->fullScreen());
    window->Resize(1024, 768);
    EXPECT_EQ(window->width(), 1024);
    EXPECT_EQ(Screen::height(), 768);
}

}  // namespace
