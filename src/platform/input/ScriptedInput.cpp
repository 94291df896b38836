/*
 * Plays timed steps as made-up fingers and keys. Poll hands over the steps now due; Play checks
 * them against what the script itself holds, in fingers_ and keys_, before it touches InputState;
 * Resolve turns a target into a screen point at that moment. A step that fails goes through Stop,
 * whose error_ ends playback for good.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputState.h"

namespace engine {
namespace {
// Frame times are summed in floats; a step is due once the run is within this of its time.
constexpr double kTimeTolerance = 1e-4;
}  // namespace

ScriptedInput::ScriptedInput(std::vector<InputStep> steps, TargetResolver resolver)
    : steps_(std::move(steps)), resolver_(std::move(resolver)) {
    // Poll halts at the first step not yet due and lastStepAt reads the last one, so both need
    // time order. A stable sort keeps a press ahead of a release written after it with the same
    // time.
    std::stable_sort(steps_.begin(), steps_.end(), [](const InputStep& a, const InputStep& b) { return a.at < b.at; });
}

ScriptedInput ScriptedInput::FromJson(std::string_view json, TargetResolver resolver) {
    return ScriptedInput(ParseInputScript(json), std::move(resolver));
}

void ScriptedInput::Poll(InputState& state) {
    double now = Time::unscaledTime();
    // A step at 0.5 already plays at 0.49995. next_ moves on before Play, so a failed step counts
    // as passed and finished() can be true beside an error.
    while (error_.empty() && next_ < steps_.size() && steps_[next_].at <= now + kTimeTolerance)
        Play(steps_[next_++], state);
}

void ScriptedInput::Stop(const InputStep& step, const std::string& what) {
    char at[32];
    std::snprintf(at, sizeof at, "%g", step.at);
    error_ = "input script, step " + std::to_string(step.index) + " (at " + at + " s): " + what;
    Log::Write(error_);
}

bool ScriptedInput::Resolve(const InputStep& step, Vector2& out) {
    if (step.target.kind == InputTarget::Kind::Point) {
        out = step.target.point;
        return true;
    }
    // With no resolver set, a UI target fails just as a missing object does.
    std::optional<Vector2> centre = resolver_ ? resolver_(step.target.uiName) : std::nullopt;
    if (!centre) {
        Stop(step, "no active UI object named '" + step.target.uiName + "'");
        return false;
    }
    out = *centre;
    return true;
}

void ScriptedInput::Play(const InputStep& step, InputState& state) {
    const InputTarget& target = step.target;
    if (target.kind == InputTarget::Kind::Key) {
        bool held = keys_.count(target.key) > 0;
        switch (step.verb) {
            case InputVerb::Press:
                if (held) return Stop(step, target.text + " is already held");
                keys_.insert(target.key);
                state.KeyDown(target.key);
                return;
            case InputVerb::Release:
                if (!held) return Stop(step, target.text + " is not held");
                keys_.erase(target.key);
                state.KeyUp(target.key);
                return;
            case InputVerb::Tap:
                if (held) return Stop(step, target.text + " is already held");
                // keys_ is left alone, as the key is up again before the next step.
                state.KeyDown(target.key);
                state.KeyUp(target.key);
                return;
            case InputVerb::Move:
                return Stop(step, "move needs a point or a UI object");
        }
        return;
    }

    switch (step.verb) {
        case InputVerb::Press: {
            Vector2 p;
            if (!Resolve(step, p)) return;
            // A new source number per press lets two fingers rest on one target. The stored text
            // stays that of the press, even after a move, and is what a release must name.
            fingers_.push_back({nextSource_++, target.text, p});
            state.FingerDown(fingers_.back().source, p);
            return;
        }
        case InputVerb::Release: {
            // The latest finger pressed on this target; it lifts where it is now, which is where
            // any move left it, even if the object it pressed has gone meanwhile.
            auto it = std::find_if(fingers_.rbegin(), fingers_.rend(), [&](const HeldFinger& f) { return f.target == target.text; });
            if (it == fingers_.rend()) return Stop(step, "no finger is held on " + target.text);
            state.FingerUp(it->source, it->position);
            // The base of a reverse iterator lies one past its element, so the base of the next
            // one is the finger found: for index 2 of 3, it.base() is the end and this is index 2.
            fingers_.erase(std::next(it).base());
            return;
        }
        case InputVerb::Tap: {
            Vector2 p;
            if (!Resolve(step, p)) return;
            int64_t source = nextSource_++;
            state.FingerDown(source, p);
            state.FingerUp(source, p);
            return;
        }
        case InputVerb::Move: {
            if (fingers_.empty()) return Stop(step, "move with no finger held");
            Vector2 p;
            if (!Resolve(step, p)) return;
            fingers_.back().position = p;
            state.FingerMove(fingers_.back().source, p);
            return;
        }
    }
}

}  // namespace engine
