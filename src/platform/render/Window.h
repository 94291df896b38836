#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <set>
#include <string>

union SDL_Event;

namespace engine {

class RenderDevice;

// No GL context could be made (or no video system opened). The message says what and why, in one
// line, for the program to print before it exits.
class GraphicsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowSettings {
    std::string title = "Bone Rally";
    int width = 1280;  // pixels: the window's size, or the offscreen picture's
    int height = 720;
    bool offscreen = false;  // no window on screen; draws a picture of width × height
    bool resizable = true;
    bool vsync = true;
};

// The game's window (resizable, any aspect ratio, high-DPI aware) with a GL ES 2.0-level context,
// or an offscreen surface. Offscreen uses SDL's "offscreen" video driver (EGL, no display needed)
// unless SDL_VIDEODRIVER names another, in which case the window is made and kept hidden.
//
// Screen follows the drawable size in pixels: set on opening, at every change of the window's size
// (HandleEvent), and by the Renderer every frame. Offscreen, it is the other way round: the
// picture is as large as Screen says (set on opening and by Resize).
class Window {
public:
    // Throws GraphicsError.
    static std::unique_ptr<Window> Open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The GL back end on this window's context (made current).
    RenderDevice& device();
    bool offscreen() const;
    // The drawable size in pixels (larger than the window's size in points on high-DPI screens).
    int width() const;
    int height() const;
    // SDL's id of the window, to tell its events apart.
    uint32_t id() const;

    // Hand every window event here before the input sees it. F11 and Alt+Enter switch full screen
    // (true: the key was the window's, and the game must not see it); a change of the window's size
    // brings Screen in step at once, so the UI of the very next frame is laid out for the new shape
    // and pointer positions are read against it.
    bool HandleEvent(const SDL_Event& event);
    // Full screen on the desktop's resolution (no change of display mode), or back to a window.
    // Offscreen there is no screen to fill: nothing changes.
    void SetFullScreen(bool on);
    bool fullScreen() const;
    // The window's size in points (the picture's in pixels offscreen); Screen follows.
    void Resize(int width, int height);
    // "OpenGL ES 3.2 Mesa ...", for the log.
    const std::string& description() const;

private:
    Window();
    void KeepScreenInStep();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
