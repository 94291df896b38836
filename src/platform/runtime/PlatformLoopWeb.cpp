#include <SDL.h>
#include <emscripten.h>

#include "platform/runtime/PlatformParts.h"

// What the page hears of the run (start.js).
EM_JS(void, TellPageRunning, (), { Module.running = true; });
EM_JS(void, TellPageFirstFrame, (), { if (Module.onFirstFrame) Module.onFirstFrame(); });
EM_JS(void, TellPageFrameDone, (), { if (Module.onFrame) Module.onFrame(); });
EM_JS(void, TellPageRunEnded, (int code, int quit), { if (Module.onRunEnd) Module.onRunEnd(code, !!quit); });

namespace engine {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<int()> end;
    bool drawn = false;
};

void OneFrame(void* argument) {
    Loop& loop = *static_cast<Loop*>(argument);
    const bool going = loop.frame();
    if (!loop.drawn) {
        loop.drawn = true;
        TellPageFirstFrame();
    }
    TellPageFrameDone();
    if (going) return;
    emscripten_cancel_main_loop();
    const int code = loop.end();
    // The page learns how the run ended: by the game's own wish to quit (the back key on the main
    // menu), or at the bound it was given. The loop and its game stay: the page shows the last frame.
    TellPageRunEnded(code, Application::QuitRequested() ? 1 : 0);
}

void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

}  // namespace

int Platform::Run(std::function<bool()> frame, std::function<int()> end) {
    TellPageRunning();
    // One frame a display refresh, at the browser's own pace; it stops calling while the page is hidden.
    emscripten_set_main_loop_arg(OneFrame, new Loop{std::move(frame), std::move(end)}, 0, false);
    return 0;
}

// The browser's animation frames already keep the display's pace.
void KeepFrameRate(Platform::Parts&) {}

}  // namespace engine

// The page calls this for the browser's back gesture (or button): the game's back key, as a
// phone's, pressed and let go.
extern "C" EMSCRIPTEN_KEEPALIVE void bonerally_back() {
    engine::PushKey(SDL_KEYDOWN, SDLK_AC_BACK);
    engine::PushKey(SDL_KEYUP, SDLK_AC_BACK);
}
