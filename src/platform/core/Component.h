#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class Collider2D;   // defined by the physics layer
class Collision2D;  // defined by the physics layer

// Behaviour attached to a game object. Hooks are overridden only where used; the world calls them
// in its frame order (see World).
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    World& world() const { return owner_->world(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

    template <class T>
    T* GetComponent() const { return owner_->GetComponent<T>(); }
    template <class T>
    T* GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return owner_->GetComponentInChildren<T>(includeInactive);
    }

    // Runs `routine` until its first wait, then on the world's routine schedule. It stops when this
    // object is deactivated or destroyed, or through the handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class Self = Component>
    Ref<Self> ref() { return Ref<Self>(std::dynamic_pointer_cast<Self>(shared_from_this())); }

    // Lifecycle hooks. The frame's three do nothing here, and the first run of one of these tells
    // the world the component has none of its own, so the frame loop passes it by from then on
    // (most components, such as pictures and colliders, have none). An override therefore never
    // calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { noFrameHooks_ |= kNoFixedUpdate; }
    virtual void Update() { noFrameHooks_ |= kNoUpdate; }
    virtual void LateUpdate() { noFrameHooks_ |= kNoLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) { noFrameHooks_ |= kNoTriggerStay; }
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnCollisionEnter2D(Collision2D&) {}
    virtual void OnCollisionStay2D(Collision2D&) { noFrameHooks_ |= kNoCollisionStay; }
    virtual void OnCollisionExit2D(Collision2D&) {}
    // The app went to the background (or the window lost focus) and came back.
    virtual void OnApplicationPause(bool /*paused*/) {}

    // False once the component was found to have no stay hook of that kind of its own (the two are
    // called every physics step for every touching pair, mostly on components without them).
    bool MayHearStay(bool trigger) const { return (noFrameHooks_ & (trigger ? kNoTriggerStay : kNoCollisionStay)) == 0; }

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroyPending() const { return destroyPending_; }
    // Counts up as components join the world: the order they were added in.
    uint64_t serial() const { return serial_; }

private:
    friend class World;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    // Which of the frame's hooks (and the contacts' stay hooks) the component was found not to have.
    static constexpr uint8_t kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4, kNoTriggerStay = 8, kNoCollisionStay = 16;
    uint8_t noFrameHooks_ = 0;
    uint64_t serial_ = 0;
};

}  // namespace engine
