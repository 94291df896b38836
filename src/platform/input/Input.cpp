/*
 * Answers the game's questions about input from the one shared InputState, which must already hold
 * the current frame. Key, mouse and touch queries pass straight through, while an axis is worked
 * out afresh on each call from held keys and the stick. The only data kept in this code is the set
 * of axis names already logged.
 */
#include "platform/input/Input.h"

#include <cmath>
#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/InputState.h"

namespace engine {
namespace {

// Built on first use and emptied by Reset, after which an unknown name is logged once more.
std::set<std::string, std::less<>>& LoggedAxes() {
    static std::set<std::string, std::less<>> names;
    return names;
}

float KeyPair(bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); }

// The range beyond the dead zone is stretched so that output starts from 0 at its edge instead of
// jumping: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives -0.5.
float StickWithDeadZone(float x) {
    float magnitude = std::fabs(x);
    if (magnitude < Input::kStickDeadZone) return 0;
    float scaled = std::min(1.0f, (magnitude - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone));
    return std::copysign(scaled, x);
}

// Of several sources for one axis the one pushed furthest counts.
float Strongest(std::initializer_list<float> values) {
    float best = 0;
    // The comparison is strict, so on a tie the earlier source wins: keys at -1 beat a d-pad at 1.
    for (float v : values)
        if (std::fabs(v) > std::fabs(best)) best = v;
    return best;
}

}  // namespace

float Input::GetAxis(std::string_view name) {
    const InputState& s = InputState::Get();
    if (name == "Horizontal") {
        // Left with D (or A with Right) cancels out, as opposite arrows do.
        float keys = KeyPair(s.key(KeyCode::Left) || s.key(KeyCode::A), s.key(KeyCode::Right) || s.key(KeyCode::D));
        float dpad = KeyPair(s.key(KeyCode::PadLeft), s.key(KeyCode::PadRight));
        return Strongest({keys, dpad, StickWithDeadZone(s.stickX())});
    }
    if (name == "Jump") {
        bool pressed = s.key(KeyCode::Space) || s.key(KeyCode::Up) || s.key(KeyCode::W) || s.key(KeyCode::PadSouth);
        return pressed ? 1.0f : 0.0f;
    }
    // The second member is true only when the name was newly inserted, which keeps a query made
    // every frame from flooding the log.
    if (LoggedAxes().emplace(name).second) Log::Write("Input axis '" + std::string(name) + "' is not set up");
    return 0;
}

bool Input::GetKey(KeyCode key) { return InputState::Get().key(key); }
bool Input::GetKeyDown(KeyCode key) { return InputState::Get().keyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return InputState::Get().keyUp(key); }
bool Input::BackKeyDown() { return GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::Back); }

bool Input::GetMouseButton(int button) { return InputState::Get().mouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return InputState::Get().mouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return InputState::Get().mouseButtonUp(button); }
Vector2 Input::mousePosition() { return InputState::Get().mousePosition(); }

int Input::touchCount() { return static_cast<int>(InputState::Get().touches().size()); }
Touch Input::GetTouch(int index) {
    const auto& touches = InputState::Get().touches();
    // Checked while still signed, since a negative index cast to size_t would become huge.
    if (index < 0 || index >= static_cast<int>(touches.size())) return Touch{};
    return touches[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return InputState::Get().touches(); }

void Input::Reset() {
    InputState::Get().Reset();
    multiTouchEnabled = true;
    LoggedAxes().clear();
}

}  // namespace engine
