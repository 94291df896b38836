/*
 * Collects SDL events as they arrive, translates them into the engine's keys, buttons and screen
 * positions, and queues them until the next frame. PumpEvents drains SDL's queue into HandleEvent,
 * which appends to the pending list, and Poll replays that list into InputState in the same order.
 * Several game pads are merged into one before anything is queued. Losing focus, being hidden or
 * going to the background pauses the input and lets go of everything held.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/input/InputState.h"

namespace engine {
namespace {

// Letters and digits are consecutive both in SDL's key codes and in KeyCode, so an offset is
// enough: SDLK_c is 2 past SDLK_a and gives KeyCode::C. Reordering those runs in KeyCode would
// break this. None means the key is not passed on.
KeyCode KeyFromSdl(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    switch (sym) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_AC_BACK: return KeyCode::Back;
        default: return KeyCode::None;
    }
}

KeyCode PadButtonKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::PadSouth;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::PadEast;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::PadWest;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::PadNorth;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::PadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::PadDown;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::PadStart;
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::PadSelect;
        default: return KeyCode::None;
    }
}

// SDL gives mouse positions in window points from the top left; the engine works in pixels of the
// drawing surface from the bottom left (they differ on high-density screens).
Vector2 MouseToScreen(Uint32 windowId, int x, int y) {
    // The scale stays 1 when the window is unknown or has no size, which also avoids a division by
    // zero. With a window of 800x600 points on a surface of 1600x1200 pixels, (100, 50) becomes
    // (200, 1200 - 100 = 1100).
    float sx = 1, sy = 1;
    if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) {
            sx = static_cast<float>(Screen::width()) / static_cast<float>(w);
            sy = static_cast<float>(Screen::height()) / static_cast<float>(h);
        }
    }
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(y) * sy};
}

// Touch positions come as 0..1 of the window from the top left.
Vector2 TouchToScreen(float x, float y) {
    // On an 800x600 surface a touch at (0.25, 0.25) lands at (200, 450).
    return {x * static_cast<float>(Screen::width()), (1.0f - y) * static_cast<float>(Screen::height())};
}

// The numbers follow InputState's button order, which differs from SDL's; -1 tells the caller to
// drop the event.
int MouseButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

// An entry may have no controller, because a button or axis event creates one for a pad that was
// never opened. Closing a handle needs SDL's controller support still running, so this object must
// be destroyed before SDL shuts down.
SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_)
        if (pad.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
}

// SDL names a finger by touch device and finger together, while InputState wants a single number.
// Only a finger going down may create that number; for other events an unknown finger yields 0,
// which HandleEvent takes as a sign to ignore it.
int64_t SdlInput::FingerSource(int64_t touchId, int64_t fingerId, bool create) {
    auto key = std::make_pair(touchId, fingerId);
    auto it = fingers_.find(key);
    if (it != fingers_.end()) return it->second;
    if (!create) return 0;
    return fingers_[key] = nextFinger_++;
}

void SdlInput::SetPaused(bool paused) {
    // Several causes can ask for the same state in a row, such as losing focus and then being
    // hidden; only a real change may release input and call onPause.
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        // Queued rather than applied at once, so presses that arrived earlier are still delivered
        // first and then let go.
        pending_.push_back({Pending::Kind::ReleaseAll});
        // The release above already covers these keys, so they are dropped without a KeyUp of
        // their own. When the player later lifts such a button, PadButton sees no change and
        // queues nothing.
        for (auto& [id, pad] : pads_) {
            pad.held.clear();
            pad.stickX = 0;
        }
        // Fingers still on the screen lose their numbers, so their later moves and lifts are
        // ignored until they touch down again.
        fingers_.clear();
    }
    if (onPause) onPause(paused);
}

// A button is held while any pad holds it; the stick reads the pad pushed furthest.
void SdlInput::PadButton(int32_t padId, KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    auto heldAnywhere = [&] {
        return std::any_of(pads_.begin(), pads_.end(), [&](auto& p) { return p.second.held.count(key) > 0; });
    };
    // Only a change in the combined state is queued. If two pads hold PadSouth and one lets go,
    // before and after are both true and nothing happens; the KeyUp comes when the second lets go.
    bool before = heldAnywhere();
    if (down)
        pads_[padId].held.insert(key);
    else
        pads_[padId].held.erase(key);
    bool after = heldAnywhere();
    if (after != before) pending_.push_back({after ? Pending::Kind::KeyDown : Pending::Kind::KeyUp, key});
}

// Recomputed over all pads each time, so pads at 0.3 and -0.8 give -0.8, and with no pad left the
// stick returns to 0.
void SdlInput::PadsChanged() {
    float strongest = 0;
    for (auto& [id, pad] : pads_)
        if (std::fabs(pad.stickX) > std::fabs(strongest)) strongest = pad.stickX;
    Pending p{Pending::Kind::Stick};
    p.value = strongest;
    pending_.push_back(p);
}

void SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A key kept down makes SDL send repeated key-down events, which are not new presses.
            if (e.key.repeat) return;
            KeyCode key = KeyFromSdl(e.key.keysym.sym);
            if (key != KeyCode::None) pending_.push_back({e.type == SDL_KEYDOWN ? Pending::Kind::KeyDown : Pending::Kind::KeyUp, key});
            return;
        }
        case SDL_MOUSEMOTION: {
            // SDL can also report a touch as mouse events; the finger events already cover it, and
            // taking both would count it twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            Pending p{Pending::Kind::MouseMove};
            p.position = MouseToScreen(e.motion.windowID, e.motion.x, e.motion.y);
            pending_.push_back(p);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            int button = MouseButtonIndex(e.button.button);
            if (button < 0) return;
            Pending p{e.type == SDL_MOUSEBUTTONDOWN ? Pending::Kind::MouseDown : Pending::Kind::MouseUp};
            p.button = button;
            p.position = MouseToScreen(e.button.windowID, e.button.x, e.button.y);
            pending_.push_back(p);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The reverse case: a touch that SDL made from the mouse, which the mouse events
            // already cover.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            int64_t source = FingerSource(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (source == 0) return;  // a finger that was down before a pause let it go
            Pending p{e.type == SDL_FINGERDOWN   ? Pending::Kind::FingerDown
                      : e.type == SDL_FINGERUP ? Pending::Kind::FingerUp
                                               : Pending::Kind::FingerMove};
            p.source = source;
            p.position = TouchToScreen(e.tfinger.x, e.tfinger.y);
            pending_.push_back(p);
            // Forgotten once the lift is queued, because SDL may use the same ids again and the
            // next touch must get a number of its own.
            if (e.type == SDL_FINGERUP) fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
            return;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // For this event `which` is a device index, whereas the other controller events carry
            // an instance id. The pads are keyed by instance id, so it has to be read from the
            // opened controller.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) return;
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (pads_[id].controller) {
                SDL_GameControllerClose(c);  // already open (a repeated notice): keep one handle
                return;
            }
            pads_[id].controller = c;
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end()) return;
            // A copy, because PadButton erases from the pad's own set while this loop runs. Going
            // through PadButton also keeps a key held if another pad still holds it.
            auto held = it->second.held;
            for (KeyCode key : held) PadButton(it->first, key, false);
            if (it->second.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
            pads_.erase(it);
            // Must follow the erase, or the removed pad's last stick position would still count.
            PadsChanged();
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return;
            // The axis runs from -32768 to 32767, so full left divides to slightly less than -1
            // and needs the clamp. The dead zone is applied later, in Input::GetAxis.
            pads_[e.caxis.which].stickX = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
            PadsChanged();
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            PadButton(e.cbutton.which, PadButtonKey(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        case SDL_WINDOWEVENT:
            // Hidden is a minimised window, or a browser's page in another tab or on a locked phone.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) unfocused_ = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) unfocused_ = false;
            if (e.window.event == SDL_WINDOWEVENT_HIDDEN) hidden_ = true;
            if (e.window.event == SDL_WINDOWEVENT_SHOWN) hidden_ = false;
            // Input resumes only when no cause is left: a window that is both hidden and unfocused
            // stays paused after regaining focus until it is shown as well.
            SetPaused(unfocused_ || hidden_ || background_);
            return;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            // Both background events lead here, and the second changes nothing because SetPaused
            // ignores a repeated state.
            background_ = true;
            SetPaused(true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            SetPaused(unfocused_ || hidden_);
            return;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quitRequested_ = true;
            return;
        default:
            return;
    }
}

// The `first` callback sees each event before the input does and swallows it by returning true. A
// quit is noted before that, so swallowing cannot hide it, and the remaining events are still
// drained. With a null input the events are taken off SDL's queue without being translated.
// Returns false if a quit was among them.
bool SdlInput::PumpEvents(SdlInput* input, const std::function<bool(const SDL_Event&)>& first) {
    SDL_Event event;
    bool quit = false;
    while (SDL_PollEvent(&event)) {
        quit |= event.type == SDL_QUIT || event.type == SDL_APP_TERMINATING;
        if (first && first(event)) continue;
        if (input) input->HandleEvent(event);
    }
    return !quit;
}

// Belongs between InputState's BeginFrame and FinishFrame. Replaying each change, not just the
// final state, lets a press and release that arrived since the last frame both register.
void SdlInput::Poll(InputState& state) {
    for (const Pending& p : pending_) {
        switch (p.kind) {
            case Pending::Kind::KeyDown: state.KeyDown(p.key); break;
            case Pending::Kind::KeyUp: state.KeyUp(p.key); break;
            case Pending::Kind::Stick: state.SetStickX(p.value); break;
            case Pending::Kind::MouseMove: state.MouseMove(p.position); break;
            case Pending::Kind::MouseDown: state.MouseButtonDown(p.button, p.position); break;
            case Pending::Kind::MouseUp: state.MouseButtonUp(p.button, p.position); break;
            case Pending::Kind::FingerDown: state.FingerDown(p.source, p.position); break;
            case Pending::Kind::FingerMove: state.FingerMove(p.source, p.position); break;
            case Pending::Kind::FingerUp: state.FingerUp(p.source, p.position); break;
            case Pending::Kind::ReleaseAll: state.ReleaseAll(); break;
        }
    }
    // Without this the same presses would be delivered again in the next frame.
    pending_.clear();
}

}  // namespace engine
