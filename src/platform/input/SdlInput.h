#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputBackend.h"
#include "platform/input/KeyCode.h"

union SDL_Event;

namespace engine {

// The real devices through SDL: keyboard, mouse, touch screen, game pads and the phone's back key.
// The program's event loop hands every SDL event to HandleEvent; they are kept and delivered in
// order at the start of the next frame. Mouse events that SDL makes up from touches (and touches
// made up from the mouse) are dropped: each device is heard once.
//
// Game pads are opened as they are plugged in (SDL_INIT_GAMECONTROLLER must be on). When the
// window loses focus or is hidden, or the app goes to the background, everything held is let go,
// since the releases will not arrive, and onPause(true) is called; onPause(false) once it is
// focused, shown and in the foreground again.
class SdlInput : public InputBackend {
public:
    SdlInput() = default;
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void HandleEvent(const SDL_Event& event);
    // The program's event pump: every event waiting in SDL's queue goes to `input`'s HandleEvent
    // (when the devices are the input). False once the window was closed or the app is ending.
    // unless `first` (the window's own keys and resizes) takes it.
    static bool PumpEvents(SdlInput* input, const std::function<bool(const SDL_Event&)>& first = {});
    void Poll(InputState& state) override;

    std::function<void(bool paused)> onPause;
    bool paused() const { return paused_; }
    bool quitRequested() const { return quitRequested_; }

private:
    struct Pending {
        enum class Kind { KeyDown, KeyUp, Stick, MouseMove, MouseDown, MouseUp, FingerDown, FingerMove, FingerUp, ReleaseAll };
        Kind kind;
        KeyCode key = KeyCode::None;
        int button = 0;
        int64_t source = 0;
        Vector2 position{};
        float value = 0;
    };
    struct Pad {
        void* controller = nullptr;  // SDL_GameController
        float stickX = 0;
        std::set<KeyCode> held;
    };
    void SetPaused(bool paused);
    void PadButton(int32_t pad, KeyCode key, bool down);
    void PadsChanged();
    int64_t FingerSource(int64_t touchId, int64_t fingerId, bool create);

    std::vector<Pending> pending_;
    std::map<int32_t, Pad> pads_;  // by SDL joystick instance id
    std::map<std::pair<int64_t, int64_t>, int64_t> fingers_;
    int64_t nextFinger_ = 1;
    bool paused_ = false;  // while unfocused, hidden or in the background
    bool unfocused_ = false, hidden_ = false, background_ = false;
    bool quitRequested_ = false;
};

}  // namespace engine
