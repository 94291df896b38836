// libFuzzer target for input scripts: reading them (platform/input/InputScript.cpp) and playing
// them (ScriptedInput into InputState), frame by frame, as a headless run does. Beyond crashes and
// sanitizer reports, a finding is:
//  - a refusal that does not say it is about the input script;
//  - steps out of time order, or with a time that is not a finite number of seconds, 0 or more;
//  - a frame whose touches share a finger id, or a finger that went down with an id while a lower
//    one was free (every id below it must be in use by a touch of the same frame).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/TimeState.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"

using namespace engine;

namespace {

// UI objects are found by name; names starting "Missing" are not on the screen.
std::optional<Vector2> Resolve(const std::string& name) {
    if (name.starts_with("Missing")) return std::nullopt;
    size_t hash = std::hash<std::string>{}(name);
    return Vector2(static_cast<float>(hash % 1280), static_cast<float>((hash / 1280) % 720));
}

void CheckTouches(const InputState& state) {
    std::set<int> ids;
    for (const Touch& t : state.touches())
        if (t.fingerId < 0 || !ids.insert(t.fingerId).second) __builtin_trap();
    for (const Touch& t : state.touches())
        if (t.phase == TouchPhase::Began)
            for (int lower = 0; lower < t.fingerId; ++lower)
                if (!ids.count(lower)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Log::SetEcho(false), true);
    (void)quiet;
    std::string_view json(reinterpret_cast<const char*>(data), size);
    std::vector<InputStep> steps;
    try {
        steps = ParseInputScript(json);
    } catch (const InputScriptError& e) {
        if (!std::string_view(e.what()).starts_with("input script")) __builtin_trap();
        return 0;
    }
    for (size_t i = 0; i < steps.size(); ++i)
        if (!std::isfinite(steps[i].at) || steps[i].at < 0 || (i > 0 && steps[i].at < steps[i - 1].at)) __builtin_trap();

    // Play it: one frame at each step's time, as if the run reached it, then two more so that
    // every tap ends. Inputs of odd length play with multi-touch off; some lose focus now and then.
    Log::Clear();
    TimeState::Get() = TimeState{};
    InputState& state = InputState::Get();
    state.Reset();
    Input::multiTouchEnabled = size % 2 == 0;
    const bool losesFocus = size % 3 == 0;
    ScriptedInput script(steps, &Resolve);
    size_t frame = 0;
    auto Frame = [&] {
        state.BeginFrame();
        script.Poll(state);
        if (losesFocus && ++frame % 5 == 0) state.ReleaseAll();
        state.FinishFrame();
        CheckTouches(state);
    };
    for (const InputStep& step : steps) {
        if (!script.error().empty()) break;
        TimeState::Get().unscaledTime = step.at;
        Frame();
    }
    Frame();
    Frame();
    if (script.error().empty() && !script.finished()) __builtin_trap();  // every step was due
    return 0;
}
