/*
 * Opens an SDL window with a GL context, hidden for offscreen drawing, and ties its size to
 * Screen. Open starts SDL's video system, tries GL ES 2.0 and then desktop GL 2.1, and builds the
 * GlDevice on the context that worked. Impl holds SDL's handles and the device, and its destructor
 * also cleans up when Open throws halfway. With a visible window, sizes flow from SDL through
 * KeepScreenInStep to Screen; offscreen, width and height read Screen instead.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlDevice.h"
#include "platform/render/RenderAssets.h"

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlDevice> device;
    bool offscreen = false;
    // Set only once StartVideo has returned, so a failed start is not matched by a quit in the
    // destructor.
    bool videoStarted = false;
    std::string description;
    std::set<SDL_Keycode> swallowed;  // shortcut keys whose release the game must not see either

    ~Impl() {
        device.reset();  // frees its GL objects while the context still lives
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

struct ContextKind {
    int profile;  // 0: whatever desktop GL the driver offers that still runs 2.1 programs
    int major, minor;
};

// Starts SDL's video system; offscreen prefers the driver that needs no display.
void StartVideo(bool offscreen) {
    // The hint is left alone when video already runs or SDL_VIDEODRIVER is set, so a driver chosen
    // from outside wins.
    bool choose = offscreen && !SDL_WasInit(SDL_INIT_VIDEO) && !std::getenv("SDL_VIDEODRIVER");
    const char* before = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // Copied because setting the hint below may free the string that SDL_GetHint returned; the
    // copy restores it afterwards, so later starts see the earlier choice.
    std::string previous = before ? before : "";
    if (choose) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    int failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (choose) SDL_SetHint(SDL_HINT_VIDEODRIVER, before ? previous.c_str() : nullptr);
    if (failed) throw GraphicsError(std::string("Cannot open the video system: ") + SDL_GetError());
}

// F11, or Enter with an Alt key: the desktop's way to switch a game to and from full screen.
bool IsFullScreenShortcut(const SDL_Keysym& key) {
    bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT));
}

// Small enough for any shape of window, large enough that a menu still has room for its buttons.
constexpr int kMinimumSide = 240;

}  // namespace

Window::Window() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete: unique_ptr cannot delete the type that the header only
// declares.
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowSettings& settings) {
    std::unique_ptr<Window> self(new Window());
    Impl& im = *self->impl_;
    im.offscreen = settings.offscreen;
    int width = settings.width > 0 ? settings.width : 1280;
    int height = settings.height > 0 ? settings.height : 720;

    StartVideo(settings.offscreen);
    im.videoStarted = true;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.resizable && !settings.offscreen) flags |= SDL_WINDOW_RESIZABLE;

    // Tried in this order; the first kind that yields a context ends the loop.
    const ContextKind kinds[] = {{SDL_GL_CONTEXT_PROFILE_ES, 2, 0}, {0, 2, 1}};
    std::string error;
    for (const ContextKind& kind : kinds) {
        // Clears what the previous try asked for. The attributes must be set before the window is
        // made, since SDL picks its pixel format from them.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        im.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, flags);
        if (!im.window) {
            error = SDL_GetError();
            continue;
        }
        im.context = SDL_GL_CreateContext(im.window);
        if (im.context) break;
        error = SDL_GetError();
        // The next kind gets a window of its own. Clearing the pointer keeps the destructor from
        // destroying this one twice.
        SDL_DestroyWindow(im.window);
        im.window = nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // Reached without a context when both kinds failed; error then holds the message of the last
    // try only.
    if (!im.context)
        throw GraphicsError("No OpenGL ES 2.0 or OpenGL 2.1 context could be made (video driver '" +
                            std::string(driver ? driver : "none") + "'): " + error);

    SDL_GL_MakeCurrent(im.window, im.context);
    if (!settings.offscreen) SDL_SetWindowMinimumSize(im.window, kMinimumSide, kMinimumSide);
    int version = gl::Version();
    bool desktop = gl::IsDesktop();
    // Framebuffer objects are core in ES 2.0 and in desktop GL 3.0. A desktop 2.1 context
    // therefore passes only with the extension, while an ES 2.0 one passes without it.
    if (version < 20 || (desktop && version < 30 && !gl::HasExtension("GL_ARB_framebuffer_object")))
        throw GraphicsError("The GL context (" + std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) +
                            ") cannot draw into offscreen pictures, which the game needs");
    gl::WaitForDisplay(settings.vsync && !settings.offscreen);
    im.description = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + ", " +
                     reinterpret_cast<const char*>(glGetString(GL_RENDERER));

    // Offscreen, both functions stay empty. The lambdas hold the bare window pointer, which stays
    // valid for the device because Impl frees the device before the window.
    GlSurface surface;
    if (!settings.offscreen) {
        SDL_Window* window = im.window;
        surface.size = [window](int& w, int& h) { SDL_GL_GetDrawableSize(window, &w, &h); };
        surface.swap = [window] { SDL_GL_SwapWindow(window); };
    }
    im.device = std::make_unique<GlDevice>(std::move(surface));
    im.device->MakeCurrent();
    RenderAssets::InstallLoaders();
    // Offscreen the requested size must go to Screen directly, since width() would only read
    // Screen back. A window reports its drawable size instead: 1280 × 720 points at a scale of 2
    // gives 2560 × 1440.
    if (settings.offscreen) Screen::SetSize(width, height);
    else Screen::SetSize(self->width(), self->height());
    Log::Write("Drawing with " + im.description + (settings.offscreen ? " (offscreen)" : ""));
    return self;
}

RenderDevice& Window::device() { return *impl_->device; }
bool Window::offscreen() const { return impl_->offscreen; }

int Window::width() const {
    if (impl_->offscreen) return Screen::width();  // the offscreen picture follows Screen
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::height() const {
    if (impl_->offscreen) return Screen::height();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

uint32_t Window::id() const { return SDL_GetWindowID(impl_->window); }

void Window::KeepScreenInStep() {
    if (!impl_->offscreen) Screen::SetSize(width(), height());
}

bool Window::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!IsFullScreenShortcut(e.key.keysym)) return false;
            // Remembered by key alone, so the release is still swallowed when Alt is let go before
            // Enter.
            impl_->swallowed.insert(e.key.keysym.sym);
            // Holding F11 sends repeated presses; they are swallowed too, but only the first one
            // switches.
            if (!e.key.repeat) SetFullScreen(!fullScreen());
            return true;
        case SDL_KEYUP:
            // erase returns 1 only for a key whose press was taken here; any other release goes on
            // to the game.
            return impl_->swallowed.erase(e.key.keysym.sym) > 0;
        case SDL_WINDOWEVENT:
            if (e.window.windowID == id() &&
                (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
                KeepScreenInStep();
            return false;  // the input hears of focus changes too
        default:
            return false;
    }
}

void Window::SetFullScreen(bool on) {
    // Asking for the state already in force does nothing, so SDL is not called and Screen stays as
    // it is.
    if (impl_->offscreen || on == fullScreen()) return;
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Write(std::string("Cannot switch full screen: ") + SDL_GetError());
    KeepScreenInStep();
}

bool Window::fullScreen() const {
    // Read from SDL's flags instead of a stored copy, so a failed switch leaves the answer true to
    // the window.
    return !impl_->offscreen && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::Resize(int width, int height) {
    // A zero or negative side leaves everything unchanged: Resize(0, 720) does not set the height
    // either.
    if (width <= 0 || height <= 0) return;
    if (impl_->offscreen) {
        Screen::SetSize(width, height);
        return;
    }
    SDL_SetWindowSize(impl_->window, width, height);
    KeepScreenInStep();
}
const std::string& Window::description() const { return impl_->description; }

}  // namespace engine
