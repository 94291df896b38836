#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputBackend.h"
#include "platform/input/InputScript.h"

namespace engine {

// Plays a script of steps for headless runs, as fingers and keys. Each step is played in the first
// frame whose Time::unscaledTime() has reached its "at", so a paused game still gets its script.
//
// A step that cannot be played (a ui: object that is not there, a release of something not held,
// a move with no finger down) stops the script: error() then holds the message, once logged.
class ScriptedInput : public InputBackend {
public:
    // Finds the screen centre of the active UI object of a name; the UI layer provides it
    // (UI::ScreenCentreOf), so input needs nothing of the UI.
    using TargetResolver = std::function<std::optional<Vector2>(const std::string& name)>;

    explicit ScriptedInput(std::vector<InputStep> steps, TargetResolver resolver = {});
    static ScriptedInput FromJson(std::string_view json, TargetResolver resolver = {});  // throws InputScriptError

    void SetResolver(TargetResolver resolver) { resolver_ = std::move(resolver); }
    void Poll(InputState& state) override;
    std::string error() const override { return error_; }
    bool finished() const { return next_ >= steps_.size(); }  // every step played
    double lastStepAt() const override { return steps_.empty() ? 0 : steps_.back().at; }  // seconds into the run

private:
    struct HeldFinger {
        int64_t source;
        std::string target;
        Vector2 position;
    };
    void Play(const InputStep& step, InputState& state);
    bool Resolve(const InputStep& step, Vector2& out);
    void Stop(const InputStep& step, const std::string& what);

    std::vector<InputStep> steps_;
    TargetResolver resolver_;
    size_t next_ = 0;
    std::vector<HeldFinger> fingers_;  // in press order
    std::set<KeyCode> keys_;
    int64_t nextSource_ = 1;
    std::string error_;
};

}  // namespace engine
