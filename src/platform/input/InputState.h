#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/Touch.h"

namespace engine {

// What the devices are doing, kept from the events the back ends deliver (never polled from the
// OS, which does not see pushed or scripted events). Read through Input; written by back ends
// between BeginFrame and FinishFrame, which InputSystem calls at the start of every frame.
//
// Edges ("went down this frame") are recorded as they happen, so a press and release that both
// fall inside one frame are seen: down and up in that frame, and held for that frame too.
class InputState {
public:
    static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

    static InputState& Get();

    void Reset();
    void BeginFrame();   // forgets the previous frame's edges and pointer events
    void FinishFrame();  // builds this frame's touch list

    // Written by back ends.
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void SetStickX(float x);  // game pad left stick, -1..1, before the dead zone
    void MouseMove(Vector2 position);
    void MouseButtonDown(int button, Vector2 position);
    void MouseButtonUp(int button, Vector2 position);
    // `source` tells fingers apart for the back end; the game sees small fingerIds instead.
    void FingerDown(int64_t source, Vector2 position);
    void FingerMove(int64_t source, Vector2 position);
    void FingerUp(int64_t source, Vector2 position);
    // Lets go of every key, button and finger (the window lost focus: their releases will not
    // come); pointers end as cancelled, so no control is clicked by it.
    void ReleaseAll();

    // Read by Input and the UI.
    bool key(KeyCode key) const;  // held, or went down this frame
    bool keyDown(KeyCode key) const;
    bool keyUp(KeyCode key) const;
    float stickX() const { return stickX_; }
    bool mouseButton(int button) const;
    bool mouseButtonDown(int button) const;
    bool mouseButtonUp(int button) const;
    Vector2 mousePosition() const { return mousePosition_; }
    const std::vector<Touch>& touches() const { return touches_; }
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

private:
    struct Finger {
        int64_t source = 0;
        int fingerId = 0;
        Vector2 position;
        Vector2 frameStart;  // position when this frame began
        bool held = true;
        bool began = true;  // went down this frame
        bool moved = false;
        TouchPhase reported = TouchPhase::Began;
    };
    Finger* HeldFinger(int64_t source);
    int TakeFreeFingerId();
    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    static bool Valid(KeyCode key) { return static_cast<int>(key) > 0 && static_cast<int>(key) < kKeyCodeCount; }
    static bool ValidButton(int button) { return button >= 0 && button < kMouseButtons; }
    void EndFinger(int64_t source, Vector2 position, PointerEventType how);
    void EndMouseButton(int button, Vector2 position, PointerEventType how);
    void PrimaryDown(Vector2 position);
    void PrimaryUp(Vector2 position);

    std::array<bool, kKeyCodeCount> held_{};
    std::array<bool, kKeyCodeCount> down_{};
    std::array<bool, kKeyCodeCount> up_{};
    float stickX_ = 0;
    bool ButtonHeld(int button) const { return mouseHeld_[static_cast<size_t>(button)] || (button == 0 && primaryTouchHeld_); }

    std::array<bool, kMouseButtons> mouseHeld_{};  // by the mouse itself
    bool primaryTouchHeld_ = false;                 // button 0 held by the primary finger
    std::array<bool, kMouseButtons> mouseDown_{};
    std::array<bool, kMouseButtons> mouseUp_{};
    Vector2 mousePosition_;
    std::vector<Finger> fingers_;
    // Kept beside fingers_ so that each touch costs the same however many fingers a frame holds
    // (a child's palm, or a script tapping thousands of times in one frame).
    std::unordered_map<int64_t, size_t> heldFingers_;  // source of a held finger -> index in fingers_
    std::priority_queue<int, std::vector<int>, std::greater<>> freeFingerIds_;  // given back, below nextFingerId_
    int nextFingerId_ = 0;                              // no finger has this id or any above it
    std::set<int64_t> ignoredFingers_;    // down while multi-touch was off and another finger was
    std::optional<int64_t> primaryFinger_;  // the finger that stands in for the mouse
    std::vector<Touch> touches_;
    std::vector<PointerEvent> pointerEvents_;
};

}  // namespace engine
