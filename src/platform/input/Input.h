#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace engine {

// What the game asks of the player's hands, valid for the whole frame (InputSystem refreshes it
// before any component runs). Screen positions are pixels with the origin at the bottom left.
class Input {
public:
    // Stick positions closer to the centre than this read as 0; beyond it the axis is rescaled
    // to 0..1, so a pad that rests slightly off centre never creeps the truck along.
    static constexpr float kStickDeadZone = 0.2f;

    // "Horizontal": -1..1 from Left/Right, A/D, the pad's d-pad and left stick (the strongest
    // wins). "Jump": 0 or 1 from Space, Up, W and the pad's south button. Raw: no smoothing.
    // Any other name reads 0 (logged once per name).
    static float GetAxis(std::string_view name);

    // Held in this frame (a press shorter than a frame still counts for its frame).
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);  // went down in this frame
    static bool GetKeyUp(KeyCode key);    // came up in this frame
    // The back key went down in this frame: Escape on a keyboard, the back button of a phone.
    static bool BackKeyDown();

    // The primary pointer: the mouse, or the first finger on a touch screen (button 0).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();

    static int touchCount();
    // The touch at `index` in 0..touchCount()-1; outside that, an ended touch with fingerId -1.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // When false, only the first finger is reported; further fingers are ignored until every
    // finger has lifted. Fingers already down when it is switched off stay reported until they lift.
    static inline bool multiTouchEnabled = true;

    // Forgets everything held, switches multi-touch back on and forgets logged axis names.
    static void Reset();
};

}  // namespace engine
