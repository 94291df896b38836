#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/content/Registry.h"
#include "platform/core/Component.h"

namespace engine {

class Graphic;
class RectTransform;
class Sprite;
class SpriteRenderer;

enum class AnimatorUpdateMode {
    Normal,        // game time: stands still while the game is paused (time scale 0)
    UnscaledTime,  // real time: the pause panel's opening plays while the game stands still
};

// An animation state machine: plays the clip of its current state on its object and named
// descendants, and moves between states on its triggers and bools or at a clip's end. It runs
// after every Update of the frame (in LateUpdate), so a trigger set in an Update, a routine or a
// tween's end is seen in the same frame.
//
// Becoming active starts it afresh: the default state, the parameters at their starting values.
class Animator : public Component {
public:
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;

    // Binds a controller to this object's tree: every track's path and every event's target is
    // looked up now. A path that names nothing throws ContentError through ctx (file, object,
    // field); without ctx the error names the controller.
    void SetController(std::shared_ptr<const AnimatorController> controller, const LoadContext* ctx = nullptr);
    const AnimatorController* controller() const { return controller_.get(); }

    void SetTrigger(std::string name);
    void ResetTrigger(std::string name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // Starts a state from its beginning (again, when it already runs).
    void Play(std::string state);

    const std::string& currentState() const;
    float stateTime() const { return time_; }  // seconds into the current state's clip

    // Advances by dt seconds: transitions, clip time, events, then the pose.
    void Step(float dt);

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct BoundTrack {
        const AnimationTrack* track = nullptr;
        std::weak_ptr<GameObject> object;
        std::weak_ptr<Component> rect;                  // RectTransform, for positions
        std::weak_ptr<Component> spriteRenderer;        // SpriteRenderer
        std::vector<std::weak_ptr<Component>> graphics;  // UI graphics
        std::vector<std::shared_ptr<Sprite>> sprites;   // per key, for a sprite renderer
    };
    struct BoundState {
        std::vector<BoundTrack> tracks;
        std::vector<std::function<void(const OperationArgument&)>> events;  // as the clip's events
    };

    void Restart();
    void Enter(size_t state);
    bool Conditions(const AnimatorTransition& t) const;
    bool TryTransitions(bool atEnd);
    bool FireEventsUpTo(float time);  // false when an event changed the state
    void ApplyPose();
    void Apply(BoundTrack& b);
    void Unknown(const std::string& what, const std::string& name) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<BoundState> bound_;
    std::map<std::string, bool> bools_;
    std::set<std::string> triggers_;  // set and not yet used
    size_t state_ = 0;
    float time_ = 0;
    size_t nextEvent_ = 0;
    unsigned entered_ = 0;  // counts state entries, to notice one made by an event
    int playWhenActive_ = -1;  // a state asked for while the object was inactive
    bool posed_ = false;  // a clip that has ended holds its last pose without writing it again
    mutable std::set<std::string> warned_;
};

}  // namespace engine
