#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/WorldSystem.h"
#include "platform/input/PointerEvent.h"

namespace engine {

class GameObject;

// Routes every pointer to the UI, after InputSystem has polled (add it to the world after the
// InputSystem). The mouse is pointer kMousePointerId, each finger its fingerId, and each is routed
// on its own, so a pedal can stay held while another finger taps the jump button.
//
// Down: the topmost UI object under the point is hit; the first object from there upward with a
// down handler (or, lacking one, a click handler) receives the down. Up: that element receives the
// up wherever the pointer is, then a click if the pointer is released over it (a cancelled
// pointer clicks nothing). Events are taken in
// the order they happened, so a tap shorter than a frame, or two of them, are all clicks.
//
// Drags: the first object from the hit upward with a DragHandler may take the pointer once it has
// moved DragThreshold() pixels from where it went down; the press of any other element is then let
// go without a click (see DragHandler).
class EventSystem : public WorldSystem {
public:
    void PollInput() override;    // lays the UI out (when it may have changed), then routes this frame's pointer events
    void AfterUpdate() override;  // lays the UI out again, after the frame's code has moved it
    void BeforeSceneUnload() override { pointers_.clear(); }

    // The pointer is down (or, for the mouse, anywhere) over a UI object that catches pointers.
    bool IsPointerOverUI(int pointerId) const;
    GameObject* pressedObject(int pointerId) const;  // the element holding this pointer's down

    bool IsDragging(int pointerId) const;

    static std::vector<GameObject*> RaycastAll(Vector2 screenPoint);

    // How far a pointer moves before it drags: 2% of the screen's shorter side, at least 8 pixels,
    // so a child's slightly wobbly tap on a phone or a tablet still presses the button.
    static float DragThreshold();

private:
    struct Pointer {
        Ref<GameObject> pressed;
        Ref<GameObject> dragTarget;  // may take this pointer as a drag
        bool dragging = false;
        Vector2 pressPosition;
        Vector2 position;
    };
    void Route(const PointerEvent& event);
    void Move(Pointer& p, const PointerEvent& event);

    std::map<int, Pointer> pointers_;  // pointers that are down

    // When the UI was last laid out after a frame's updates, and what it was laid out for.
    struct LaidOut {
        uint64_t frame = 0;
        int width = 0, height = 0;
        uint64_t components = 0;  // ComponentIndex::Changes()
    };
    static LaidOut Now();
    LaidOut last_;
};

}  // namespace engine
