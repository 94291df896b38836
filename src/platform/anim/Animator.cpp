/*
 * Runs the animation state machine and writes the current state's pose to the objects bound by
 * SetController. LateUpdate passes the frame's time to Step, which takes transitions, moves the
 * clip time, fires the events passed on the way and then poses. States are changed through Enter,
 * which rewinds the clip and counts the entry. The controller's states and bound_ are parallel
 * lists indexed by state_, so they have to be replaced together. A trigger waits in triggers_
 * until a transition uses it, it is reset, or the animator starts afresh.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {
// Transitions taken in one step, at most: a loop of states with empty clips cannot hang a frame.
constexpr int kMaxTransitionsPerStep = 8;
// Rounds of a looping clip run through in one step, at most (a clip far shorter than a frame).
constexpr int kMaxRoundsPerStep = 64;

// currentState returns a reference, so its empty answer has to outlive the call.
const std::string kNoState;
}  // namespace

void Animator::Unknown(const std::string& what, const std::string& name) const {
    std::string key = what + " " + name;
    // The insert succeeds once per kind and name, so a wrong name used every frame is logged a
    // single time until SetController clears the set.
    if (!warned_.insert(key).second) return;
    std::string source = controller_ && !controller_->label.empty() ? " (" + controller_->label + ")" : "";
    Log::Write("Animator on '" + gameObject().name() + "'" + source + " has no " + key);
}

const std::string& Animator::currentState() const {
    return controller_ && state_ < controller_->states.size() ? controller_->states[state_].name : kNoState;
}

void Animator::Restart() {
    // Bools and triggers set while the object was inactive are lost here; a state asked for with
    // Play is what carries over.
    bools_ = controller_->bools;
    triggers_.clear();
    size_t first = playWhenActive_ >= 0 ? static_cast<size_t>(playWhenActive_) : controller_->defaultState;
    // Used up now, so a later activation goes back to the default state.
    playWhenActive_ = -1;
    Enter(first);
    ApplyPose();  // drawn posed from the first frame, not as the scene left it
}

void Animator::OnEnable() {
    if (controller_) Restart();
}

void Animator::LateUpdate() {
    Step(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::SetTrigger(std::string name) {
    if (!controller_ || !controller_->triggers.contains(name)) return Unknown("trigger", name);
    triggers_.insert(std::move(name));
}

void Animator::ResetTrigger(std::string name) {
    if (!controller_ || !controller_->triggers.contains(name)) return Unknown("trigger", name);
    triggers_.erase(name);
}

void Animator::SetBool(const std::string& name, bool value) {
    auto it = bools_.find(name);
    // bools_ is a copy of the controller's declared bools and gains no keys, so a missing key
    // means an undeclared name.
    if (it == bools_.end()) return Unknown("bool", name);
    it->second = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    if (it == bools_.end()) {
        Unknown("bool", name);
        return false;
    }
    return it->second;
}

void Animator::Play(std::string state) {
    int index = controller_ ? controller_->IndexOf(state) : -1;
    if (index < 0) return Unknown("state", state);
    if (!gameObject().activeInHierarchy() || !enabled()) {
        playWhenActive_ = index;  // becoming active starts there instead of the default state
        return;
    }
    Enter(static_cast<size_t>(index));
    ApplyPose();  // at its start from this frame on, whenever in the frame it was asked for
}

void Animator::Enter(size_t state) {
    state_ = state;
    time_ = 0;
    nextEvent_ = 0;
    posed_ = false;
    // Counts a restart of the running state as well, which comparing state_ before and after would
    // miss.
    ++entered_;
}

// With no conditions the answer is true, so such a transition is taken at once, or at the clip's
// end if it is marked atEnd.
bool Animator::Conditions(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        if (c.isTrigger ? !triggers_.contains(c.parameter) : bools_.at(c.parameter) != c.value) return false;
    }
    return true;
}

// Any-state transitions come before the state's own, and the first usable one in a list wins, so
// list order is priority.
bool Animator::TryTransitions(bool atEnd) {
    auto usable = [&](const AnimatorTransition& t) { return (!t.atEnd || atEnd) && Conditions(t); };
    const AnimatorTransition* taken = nullptr;
    for (const AnimatorTransition& t : controller_->anyState) {
        bool restart = t.target == state_;
        bool triggered = std::any_of(t.conditions.begin(), t.conditions.end(), [](const auto& c) { return c.isTrigger; });
        // An any-state transition into the running state needs a trigger. A trigger is used up
        // when taken, but a bool stays as it is and would restart the state again and again.
        if (usable(t) && (!restart || triggered)) {
            taken = &t;
            break;
        }
    }
    if (!taken)
        for (const AnimatorTransition& t : controller_->states[state_].transitions)
            if (usable(t)) {
                taken = &t;
                break;
            }
    if (!taken) return false;
    // Triggers that the taken transition does not ask for stay set for a later one.
    for (const AnimatorCondition& c : taken->conditions)
        if (c.isTrigger) triggers_.erase(c.parameter);
    Enter(taken->target);
    return true;
}

bool Animator::FireEventsUpTo(float time) {
    const auto& events = controller_->states[state_].clip.events;
    unsigned entered = entered_;
    while (nextEvent_ < events.size() && events[nextEvent_].time <= time) {
        auto& call = bound_[state_].events[nextEvent_];
        // Moved on before the call, because the event may enter a state and set nextEvent_ to 0;
        // adding one afterwards would skip that state's first event.
        ++nextEvent_;
        call(std::monostate{});
        // The event list in hand belongs to the state that was left, so the loop must not go on
        // with it.
        if (entered_ != entered) return false;
    }
    return true;
}

void Animator::Step(float dt) {
    if (!controller_) return;
    // This count also covers the transitions at clip ends below, so the cap holds for the whole
    // step.
    int transitions = 0;
    while (transitions < kMaxTransitionsPerStep && TryTransitions(false)) ++transitions;

    // A negative dt counts as no time passing.
    float left = std::max(dt, 0.0f) * speed;
    for (int round = 0; round < kMaxRoundsPerStep; ++round) {
        const AnimatorState& s = controller_->states[state_];
        float length = s.clip.length;
        float target = time_ + left * s.speed;
        // A looping clip without length has no end to reach, so its time simply runs on and its
        // atEnd transitions are not tried.
        if (target < length || (s.clip.loop && length <= 0)) {
            // When an event changed the state, the new one stays at its start and the rest of this
            // step's time is dropped.
            if (!FireEventsUpTo(target)) break;
            time_ = target;
            break;
        }
        // The clip reaches its end in this step: its last events, then what follows it.
        if (!FireEventsUpTo(length)) break;
        // Converts the overshoot back to time before the state's speed. At 0.9 s of a 1 s clip,
        // with 0.3 s left and speed 2, the target is 1.5 and 0.25 s remains for what follows.
        left = s.speed > 0 ? (target - length) / s.speed : 0;
        time_ = length;
        ApplyPose();  // its last pose is shown before whatever follows
        // A clip holding its end comes through here in each step, so an atEnd transition can still
        // be taken when its trigger is set much later.
        if (transitions < kMaxTransitionsPerStep && TryTransitions(true)) {
            ++transitions;
            continue;
        }
        if (!s.clip.loop) break;  // holds its last pose
        time_ = 0;
        nextEvent_ = 0;
        // Landing exactly on the end wraps to 0 and stops; events at 0 s then fire in the next
        // step.
        if (left <= 0) break;
    }
    ApplyPose();
}

void Animator::ApplyPose() {
    if (posed_ || bound_.empty()) return;
    const AnimatorState& s = controller_->states[state_];
    for (BoundTrack& b : bound_[state_].tracks) Apply(b);
    // From here on the held pose is not written again, so changes other code makes to these
    // objects stay until Enter clears the flag.
    posed_ = !s.clip.loop && time_ >= s.clip.length;
}

void Animator::Apply(BoundTrack& b) {
    auto object = b.object.lock();
    // Objects can be destroyed after binding; their tracks are then skipped and the others play
    // on.
    if (!object || object->destroyPending()) return;
    const AnimationTrack& track = *b.track;
    auto v = track.Sample(time_);
    Transform& t = object->transform();
    auto* renderer = static_cast<SpriteRenderer*>(b.spriteRenderer.lock().get());
    auto each = [&](auto&& fn) {
        for (auto& weak : b.graphics)
            if (auto g = weak.lock()) fn(static_cast<Graphic&>(*g));
    };
    switch (track.property) {
        case AnimatedProperty::Position: {
            Vector3 local = t.localPosition();
            // A track with two components leaves depth as the object has it.
            float z = track.components == 3 ? v[2] : local.z;
            if (auto rect = b.rect.lock()) {
                // The anchored position holds x and y alone, so a keyed z has to go through the
                // transform, keeping its own x and y.
                static_cast<RectTransform&>(*rect).anchoredPosition = {v[0], v[1]};
                if (z != local.z) t.SetLocalPosition({local.x, local.y, z});
            } else {
                t.SetLocalPosition({v[0], v[1], z});
            }
            break;
        }
        case AnimatedProperty::Rotation: t.SetLocalRotation(v[0]); break;
        case AnimatedProperty::Scale:
            t.SetLocalScale({v[0], v[1], track.components == 3 ? v[2] : t.localScale().z});
            break;
        case AnimatedProperty::Color: {
            Color c{v[0], v[1], v[2], v[3]};
            if (renderer) renderer->color = c;
            each([&](Graphic& g) { g.color = c; });
            break;
        }
        case AnimatedProperty::Alpha:
            if (renderer) renderer->color.a = v[0];
            each([&](Graphic& g) { g.color.a = v[0]; });
            break;
        case AnimatedProperty::Sprite: {
            // Pictures cannot be blended, so the key in force is shown as it is.
            size_t k = track.KeyAt(time_);
            // b.sprites is filled in key order at binding, which makes the key's index valid for
            // it.
            if (renderer) renderer->sprite = b.sprites[k];
            each([&](Graphic& g) {
                if (auto* image = dynamic_cast<Image*>(&g)) image->sprite = track.keys[k].sprite;
            });
            break;
        }
    }
}

}  // namespace engine
