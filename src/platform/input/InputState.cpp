/*
 * Turns presses, moves and lifts into held flags, one-frame edges, a touch list and an ordered
 * list of pointer events. The event methods change the held state at once and mark edges beside
 * it; BeginFrame wipes the edges, and FinishFrame settles one phase per finger. A lifted finger
 * stays in fingers_ until its end has been reported, while heldFingers_ finds just those still
 * down. Button 0 has two possible holders, the mouse and the primary finger: its edges come when
 * the first takes hold and when the last lets go.
 */
#include "platform/input/InputState.h"

#include <algorithm>

#include "platform/input/Input.h"

namespace engine {

InputState& InputState::Get() {
    static InputState state;
    return state;
}

void InputState::Reset() { *this = InputState{}; }

void InputState::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    pointerEvents_.clear();
    // A finger reported as ended is gone; one that went down and up inside the last frame was
    // reported as began, so it is reported as ended in this one.
    const size_t before = fingers_.size();
    // The predicate also gives the id back, once per finger dropped. A finger tapped in frame 1 is
    // reported as Began in frame 1 and as Ended in frame 2, and leaves here at the start of frame
    // 3.
    std::erase_if(fingers_, [this](const Finger& f) {
        if (f.reported != TouchPhase::Ended) return false;
        freeFingerIds_.push(f.fingerId);
        return true;
    });
    if (fingers_.empty()) {  // every id is free again
        freeFingerIds_ = {};
        nextFingerId_ = 0;
    }
    if (fingers_.size() != before) {  // the held ones may have moved up
        heldFingers_ = {};
        for (size_t i = 0; i < fingers_.size(); ++i)
            if (fingers_[i].held) heldFingers_[fingers_[i].source] = i;
    }
    for (Finger& f : fingers_) {
        f.began = false;
        f.moved = false;
        f.frameStart = f.position;
    }
}

void InputState::FinishFrame() {
    touches_.clear();
    for (Finger& f : fingers_) {
        // Began wins over Ended, so a finger that landed and lifted in this frame shows its press
        // now and its end in the next frame. Ended wins over Moved, but the delta still carries
        // the last slide.
        TouchPhase phase = f.began ? TouchPhase::Began
                           : !f.held ? TouchPhase::Ended
                           : f.moved ? TouchPhase::Moved
                                     : TouchPhase::Stationary;
        f.reported = phase;
        touches_.push_back({f.fingerId, f.position, f.position - f.frameStart, phase});
    }
}

void InputState::KeyDown(KeyCode key) {
    // A repeated down for a held key makes no second edge. Up then down in one frame sets both
    // edges and leaves the key held.
    if (!Valid(key) || held_[Index(key)]) return;
    held_[Index(key)] = true;
    down_[Index(key)] = true;
}

void InputState::KeyUp(KeyCode key) {
    if (!Valid(key) || !held_[Index(key)]) return;
    held_[Index(key)] = false;
    up_[Index(key)] = true;
}

void InputState::SetStickX(float x) { stickX_ = std::clamp(x, -1.0f, 1.0f); }

void InputState::MouseMove(Vector2 position) {
    mousePosition_ = position;
    pointerEvents_.push_back({kMousePointerId, PointerEventType::Move, position});
}

void InputState::MouseButtonDown(int button, Vector2 position) {
    mousePosition_ = position;
    if (!ValidButton(button) || mouseHeld_[static_cast<size_t>(button)]) return;
    // Asked before mouseHeld_ is set: if the primary finger already holds button 0, the button
    // does not go down anew, though the UI still gets the mouse's own Down event.
    if (!ButtonHeld(button)) mouseDown_[static_cast<size_t>(button)] = true;
    mouseHeld_[static_cast<size_t>(button)] = true;
    if (button == 0) pointerEvents_.push_back({kMousePointerId, PointerEventType::Down, position});
}

void InputState::MouseButtonUp(int button, Vector2 position) { EndMouseButton(button, position, PointerEventType::Up); }

void InputState::EndMouseButton(int button, Vector2 position, PointerEventType how) {
    mousePosition_ = position;
    if (!ValidButton(button) || !mouseHeld_[static_cast<size_t>(button)]) return;
    mouseHeld_[static_cast<size_t>(button)] = false;
    // The mouse's own hold is cleared by now, so a true answer means the primary finger still has
    // button 0.
    if (!ButtonHeld(button)) mouseUp_[static_cast<size_t>(button)] = true;
    if (button == 0) pointerEvents_.push_back({kMousePointerId, how, position});
}

// The pointer leads into fingers_, so it must not be kept across a push_back or an erase there.
InputState::Finger* InputState::HeldFinger(int64_t source) {
    auto it = heldFingers_.find(source);
    return it == heldFingers_.end() ? nullptr : &fingers_[it->second];
}

// The lowest id no finger in fingers_ uses: every id below nextFingerId_ is either in use or
// waiting in freeFingerIds_.
int InputState::TakeFreeFingerId() {
    if (freeFingerIds_.empty()) return nextFingerId_++;
    int id = freeFingerIds_.top();
    freeFingerIds_.pop();
    return id;
}

// The first finger of a gesture also works the primary pointer, as a mouse's left button would,
// so code that reads the mouse works on a phone. It makes no pointer event of its own: the UI
// already hears the finger.
void InputState::PrimaryDown(Vector2 position) {
    mousePosition_ = position;
    if (!ButtonHeld(0)) mouseDown_[0] = true;
    primaryTouchHeld_ = true;
}

void InputState::PrimaryUp(Vector2 position) {
    mousePosition_ = position;
    primaryTouchHeld_ = false;
    if (!ButtonHeld(0)) mouseUp_[0] = true;
}

void InputState::FingerDown(int64_t source, Vector2 position) {
    if (HeldFinger(source) || ignoredFingers_.count(source)) return;
    // With multi-touch off the first finger is the only one, until every finger has lifted.
    if (!Input::multiTouchEnabled && (!heldFingers_.empty() || !ignoredFingers_.empty())) {
        // Remembered until it lifts: with A held and B ignored, B still blocks a new finger C
        // after A has lifted.
        ignoredFingers_.insert(source);
        return;
    }
    Finger f;
    f.source = source;
    f.fingerId = TakeFreeFingerId();
    f.position = f.frameStart = position;
    // Taken before push_back, the size is the index the new finger will have.
    heldFingers_[source] = fingers_.size();
    fingers_.push_back(f);
    pointerEvents_.push_back({f.fingerId, PointerEventType::Down, position});
    // A finger already down is not promoted when the primary one lifts; the next to land while
    // there is none becomes primary.
    if (!primaryFinger_) {
        primaryFinger_ = source;
        PrimaryDown(position);
    }
}

void InputState::FingerMove(int64_t source, Vector2 position) {
    Finger* f = HeldFinger(source);
    if (!f) return;
    // A repeated position is no move, so the finger can still be reported as Stationary.
    if (f->position == position) return;
    f->position = position;
    f->moved = true;
    pointerEvents_.push_back({f->fingerId, PointerEventType::Move, position});
    if (primaryFinger_ == source) mousePosition_ = position;
}

void InputState::FingerUp(int64_t source, Vector2 position) { EndFinger(source, position, PointerEventType::Up); }

void InputState::EndFinger(int64_t source, Vector2 position, PointerEventType how) {
    if (ignoredFingers_.erase(source)) return;
    Finger* f = HeldFinger(source);
    if (!f) return;
    f->position = position;
    f->held = false;
    heldFingers_.erase(source);
    pointerEvents_.push_back({f->fingerId, how, position});
    if (primaryFinger_ == source) {
        primaryFinger_.reset();
        PrimaryUp(position);
    }
}

void InputState::ReleaseAll() {
    for (int k = 1; k < kKeyCodeCount; ++k) KeyUp(static_cast<KeyCode>(k));
    std::vector<std::pair<int64_t, Vector2>> held;
    for (const Finger& f : fingers_)
        if (f.held) held.emplace_back(f.source, f.position);
    // Going through EndFinger also clears primaryFinger_ and drops the touch hold on button 0,
    // before the mouse's own buttons are ended below.
    for (auto& [source, position] : held) EndFinger(source, position, PointerEventType::Cancel);
    ignoredFingers_.clear();
    for (int b = 0; b < kMouseButtons; ++b) EndMouseButton(b, mousePosition_, PointerEventType::Cancel);
    stickX_ = 0;
}

bool InputState::key(KeyCode key) const {
    return Valid(key) && (held_[Index(key)] || down_[Index(key)]);
}
bool InputState::keyDown(KeyCode key) const { return Valid(key) && down_[Index(key)]; }
bool InputState::keyUp(KeyCode key) const { return Valid(key) && up_[Index(key)]; }

bool InputState::mouseButton(int button) const {
    return ValidButton(button) && (ButtonHeld(button) || mouseDown_[static_cast<size_t>(button)]);
}
bool InputState::mouseButtonDown(int button) const { return ValidButton(button) && mouseDown_[static_cast<size_t>(button)]; }
bool InputState::mouseButtonUp(int button) const { return ValidButton(button) && mouseUp_[static_cast<size_t>(button)]; }

}  // namespace engine
