#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace engine {

struct LoadContext;

// A transition's test: a trigger that is set (and is used up by the transition), or a bool
// parameter that has the given value.
struct AnimatorCondition {
    std::string parameter;
    bool isTrigger = false;
    bool value = true;  // bools only
};

// Leaves for `to` when every condition holds; with atEnd only once the clip has run to its end
// (a looping clip: at the end of each round).
struct AnimatorTransition {
    std::string to;
    size_t target = 0;  // index of `to` among the states
    std::vector<AnimatorCondition> conditions;
    bool atEnd = false;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
};

// The states, parameters and transitions of an animator: content data, shared by every animator
// that names it and bound to each one's own objects (see content/animations/README.md).
struct AnimatorController {
    std::string label;  // the file it came from, for messages; empty when inline in a scene
    std::map<std::string, bool> bools;  // with their starting values
    std::set<std::string> triggers;
    std::vector<AnimatorState> states;
    size_t defaultState = 0;
    // Checked first, from whichever state runs; one leading to the running state is taken only
    // on a trigger (so a bool does not restart it at every frame).
    std::vector<AnimatorTransition> anyState;

    const AnimatorState* Find(const std::string& name) const;
    int IndexOf(const std::string& name) const;

    // Reads the format of content/animations/. Errors throw ContentError through ctx, naming
    // `label`, the state and the field.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, const std::string& label,
                                                        const LoadContext& ctx);
    // Resources::Load<AnimatorController>("Panels/PanelOpen") reads content/animations/Panels/PanelOpen.json.
    static void InstallResourceLoader();
};

}  // namespace engine
