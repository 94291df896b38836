/*
 * Runs object lifetimes around the frame loop. An attached component is woken at once, or when the
 * open batch closes; waking queues its Start, and starting puts it in the hook lists that Frame
 * walks. Destroy only marks and queues, and FlushDestroys later runs the closing hooks and sweeps
 * the lists. Hooks may create, destroy or reparent objects in the middle of all this, which is why
 * queues are moved out before they are walked and flags are set before the hook they stand for.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <exception>
#include <unordered_set>
#include <string>

#include "platform/core/Blueprint.h"
#include "platform/core/LiveChanges.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/core/TimeState.h"

namespace engine {
namespace {
World* gCurrent = nullptr;

// A hook that throws is logged and the game goes on, as a content error would be.
template <class Fn>
void Guard(Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Write(std::string("Error in ") + hook + " on '" + c.gameObject().name() + "': " + e.what());
    }
}

// Visits `root` and its descendants; with onlyActive, children that are themselves inactive are
// skipped with their subtrees (the root is visited whatever its own flag, since a deactivation has
// just cleared it).
template <class Fn>
void ForSubtree(GameObject& root, bool onlyActive, Fn&& fn) {
    fn(root);
    auto children = root.transform().children();  // a hook may reparent children
    for (Transform* child : children)
        if (!onlyActive || child->gameObject().activeSelf()) ForSubtree(child->gameObject(), onlyActive, fn);
}
}  // namespace

World::World() : previous_(gCurrent) {
    // Worlds nest like a stack: the destructor puts previous_ back, so the last one made must be
    // the first to go.
    gCurrent = this;
    Time::Reset();
}

World::~World() {
    routines_.Clear();
    tweens_.Clear();
    std::vector<std::shared_ptr<GameObject>> roots;
    for (auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o);
    // A hook run for one root may already have removed another.
    for (auto& r : roots)
        if (!r->removed_) DestroyTreeLeavingItListed(*r);
    objects_.clear();
    components_.clear();
    index_.Clear();
    for (auto& list : withHook_) list.clear();
    gCurrent = previous_;
}

World* World::current() { return gCurrent; }

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    objects_.push_back(object);
    if (parent) object->transform().SetParent(parent);
    return *object;
}

GameObject* World::Instantiate(const Prefab& prefab, Transform* parent) {
    // The batch closes after the result is made, so unless an outer batch is open, the Awake calls
    // have run by the time the caller gets the pointer.
    Batch batch(*this);
    return prefab.Build(*this, parent);
}

GameObject* World::Instantiate(const Prefab& prefab, Vector3 worldPosition, Transform* parent) {
    Batch batch(*this);
    GameObject* root = prefab.Build(*this, parent);
    if (root) root->transform().SetPosition(worldPosition);
    return root;
}

GameObject* World::Instantiate(GameObject& original, Transform* parent) {
    if (!original.blueprint()) {
        Log::Write("'" + original.name() + "' was made in code, not from content: it cannot be copied");
        return nullptr;
    }
    Batch batch(*this);
    return original.blueprint()->Copy(*this, original, parent);
}

void World::OnComponentAttached(Component& c) {
    // Serials only grow, which gives ListForHooks its joining order.
    c.serial_ = nextComponentSerial_++;
    components_.push_back(c.shared_from_this());
    index_.Add(c);
    // On an inactive object outside a batch nothing happens yet; OnHierarchyActivated wakes the
    // component later.
    if (batchDepth_ > 0)
        pendingAwake_.push_back(c.weak_from_this());
    else if (c.gameObject().activeInHierarchy())
        Wake(c);
}

// Takes a component as far as its state allows: Awake once in its life, OnEnable once per enabled
// spell, then a place in the Start queue. Each step has its own flag, so a further call adds only
// what is still due. A disabled component on an active object gets its Awake but neither of the
// others.
void World::Wake(Component& c) {
    if (c.destroyPending_) return;
    if (!c.awoken_) {
        // Set before the call, so an Awake that leads back here does not run twice.
        c.awoken_ = true;
        Guard(c, "Awake", [&] { c.Awake(); });
    }
    // Awake may have destroyed the component or deactivated its object.
    if (c.destroyPending_ || !c.gameObject().activeInHierarchy()) return;
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        Guard(c, "OnEnable", [&] { c.OnEnable(); });
    }
    if (!c.started_ && !c.startQueued_ && c.enabled_) {
        c.startQueued_ = true;
        pendingStart_.push_back(c.weak_from_this());
    }
}

void World::CloseBatch() {
    if (--batchDepth_ > 0) return;
    // An Awake may open and close a batch of its own, which fills and empties pendingAwake_ while
    // this list is being walked.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& weak : pending)
        if (auto c = weak.lock(); c && c->gameObject().activeInHierarchy()) Wake(*c);
}

void World::OnHierarchyActivated(GameObject& root) {
    ForSubtree(root, true, [&](GameObject& o) {
        // A copy, since a hook may add components to the object.
        auto comps = o.components();
        for (auto& c : comps) {
            if (!c->awoken_ && batchDepth_ > 0) continue;  // the batch wakes it
            // Asked again for each component, because an earlier one's hook may have switched the
            // object off.
            if (o.activeInHierarchy()) Wake(*c);
        }
    });
}

void World::OnHierarchyDeactivated(GameObject& root) {
    ForSubtree(root, true, [&](GameObject& o) {
        auto comps = o.components();
        for (auto& c : comps) {
            routines_.StopAll(*c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                Guard(*c, "OnDisable", [&] { c->OnDisable(); });
            }
            // Lets a later activation queue the Start again. The old queue entry may still be
            // there; RunPendingStarts passes over the second one because started_ is set by then.
            if (!c->started_) c->startQueued_ = false;
        }
    });
}

void World::OnComponentEnabledChanged(Component& c) {
    // A component that has not woken needs nothing here: Wake reads enabled_ when its turn comes.
    if (!c.awoken_ || !c.gameObject().activeInHierarchy()) return;
    if (c.enabled_) {
        Wake(c);
    } else if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

// Runs queued Starts in rounds, each taking what the one before it queued. After 32 rounds the
// rest stays queued for the next call, so Starts that keep creating objects cannot hang the frame.
void World::RunPendingStarts() {
    // A Start may create objects whose Start must also come before their first update.
    for (int round = 0; round < 32 && !pendingStart_.empty(); ++round) {
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& weak : pending) {
            auto c = weak.lock();
            if (!c || c->started_ || c->destroyPending_) continue;
            c->startQueued_ = false;
            if (!c->isActiveAndEnabled()) continue;  // queued again when enabled
            c->started_ = true;
            ListForHooks(*c);  // before its Start, which may destroy it (and unlist it) at once
            Guard(*c, "Start", [&] { c->Start(); });
        }
    }
}

void World::ListForHooks(Component& c) {
    // Kept in joining order: starts mostly come in that order, so this is mostly an append.
    auto joinedBefore = [](const Component* a, const Component* b) { return a->serial_ < b->serial_; };
    // The component joins all three lists, and ForEachLive drops it from those whose hook it
    // lacks. Among serials 3, 5 and 9, a new 7 goes in before 9.
    for (auto& list : withHook_) list.insert(std::upper_bound(list.begin(), list.end(), &c, joinedBefore), &c);
}

template <class Fn>
void World::ForEachLive(uint8_t skip, Fn&& fn) {
    // List 0 serves FixedUpdate, 1 Update and 2 LateUpdate.
    std::vector<Component*>& list = withHook_[skip == Component::kNoFixedUpdate ? 0 : skip == Component::kNoUpdate ? 1 : 2];
    const size_t n = list.size();  // those that join meanwhile wait for the next frame
    bool without = false;
    // Walked by index against the current size, because a hook can shrink the list through
    // DestroyImmediate.
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (c->noFrameHooks_ & skip)
            without = true;
        else if (c->started_ && c->enabled_ && !c->destroyPending_ && c->gameObject().activeInHierarchy())
            fn(*c);
    }
    // Erased only after the walk, so that positions do not shift under it.
    if (without) std::erase_if(list, [skip](const Component* c) { return (c->noFrameHooks_ & skip) != 0; });
}

void World::Frame(float dt) {
    TimeState& ts = TimeState::Get();
    // A negative dt counts as 0 and a stall of 2 seconds as a third of a second, which at time
    // scale 1 means at most 17 fixed steps.
    float unscaled = std::clamp(dt, 0.0f, Time::kMaximumDeltaTime);
    ts.unscaledDeltaTime = unscaled;
    ts.deltaTime = unscaled * ts.timeScale;
    ts.frameCount++;
    ts.time += ts.deltaTime;
    ts.unscaledTime += unscaled;

    for (WorldSystem* s : systems_) s->PollInput();
    // Objects made since the last frame's Starts, such as those of a scene loaded at its end,
    // start before their first FixedUpdate.
    RunPendingStarts();

    ts.fixedAccumulator += ts.deltaTime;
    // The remainder carries over: at scale 1, frames of 0.05 run 2 steps, then 3. The small
    // tolerance keeps rounding from pushing a step that is due into the next frame.
    while (ts.fixedAccumulator + 1e-9 >= Time::kFixedStep) {
        ts.fixedAccumulator -= Time::kFixedStep;
        ts.inFixed = true;
        ForEachLive(Component::kNoFixedUpdate, [](Component& c) { Guard(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        // Every system finishes the step before the first one is told that it is over.
        for (WorldSystem* s : systems_) s->PhysicsStep(Time::kFixedStep);
        for (WorldSystem* s : systems_) s->AfterPhysicsStep();
        ts.inFixed = false;
    }
    // Catches what the fixed steps created, before its first Update.
    RunPendingStarts();

    ForEachLive(Component::kNoUpdate, [](Component& c) { Guard(c, "Update", [&] { c.Update(); }); });
    // Routines and tweens come before LateUpdate, so that hook sees where they have put things
    // this frame.
    routines_.ResumeDue();
    tweens_.Advance(ts.deltaTime);
    for (WorldSystem* s : systems_) s->AfterUpdate();
    ForEachLive(Component::kNoLateUpdate, [](Component& c) { Guard(c, "LateUpdate", [&] { c.LateUpdate(); }); });

    for (WorldSystem* s : systems_) s->Draw();

    FlushDestroys();
    // Done outside the hook walks, so no component is unloaded in the middle of its own Update.
    scenes_.ApplyPending();
    for (WorldSystem* s : systems_) s->EndOfFrame();
}

void World::RunFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
}

void World::Destroy(GameObject& object) {
    if (object.destroyPending_) return;
    LiveChanges::Note();
    // The marks take effect at once, for inactive descendants too: finders and frame hooks pass
    // the tree by from now on, though it stays in memory until the flush. Only the top is queued,
    // as the rest goes with it.
    ForSubtree(object, false, [](GameObject& o) {
        o.destroyPending_ = true;
        for (auto& c : o.components_) c->destroyPending_ = true;
    });
    destroyQueue_.push_back(object.weak_from_this());
}

void World::Destroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    LiveChanges::Note();
    componentDestroyQueue_.push_back(component.weak_from_this());
}

// The flag goes on the root because UnloadSceneObjects looks only at roots; the whole tree is
// therefore kept.
void World::DontDestroyOnLoad(GameObject& object) { object.transform().root().gameObject().keepOnLoad_ = true; }

void World::DestroyComponentNow(Component& c, bool unlist) {
    // Holds the component while the lists below let go of it.
    auto keep = c.shared_from_this();
    routines_.StopAll(c);
    // Closing hooks mirror the opening ones: OnDisable only after OnEnable, OnDestroy only after
    // Awake.
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    if (!unlist) return;
    std::erase(c.owner_->components_, keep);
    std::erase(components_, keep);
    index_.Remove(c);
    UnlistFromHooks([&c](const Component* o) { return o == &c; });
}

void World::DestroyNow(GameObject& root) {
    DestroyTreeLeavingItListed(root);
    SweepRemoved();
}

void World::DestroyTreeLeavingItListed(GameObject& root, bool detach) {
    auto keepRoot = root.shared_from_this();
    LiveChanges::Note();
    // Owning pointers keep the tree alive whatever its hooks do to the world's lists.
    std::vector<std::shared_ptr<GameObject>> doomed;
    ForSubtree(root, false, [&](GameObject& o) {
        o.destroyPending_ = true;
        o.removed_ = true;
        doomed.push_back(o.shared_from_this());
    });
    // Every OnDisable in the tree comes before the first OnDestroy.
    for (auto& o : doomed) {
        bool active = o->activeInHierarchy();
        for (auto& c : o->components_) {
            c->destroyPending_ = true;
            routines_.StopAll(*c);
            if (active && c->enabledCalled_) {
                c->enabledCalled_ = false;
                Guard(*c, "OnDisable", [&] { c->OnDisable(); });
            }
        }
    }
    for (auto& o : doomed)
        for (auto& c : o->components_)
            if (c->awoken_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
    // Left until after the hooks, which can still reach the parent, and whose active state was
    // read through it.
    if (detach) root.transform().DetachFromParent();
    for (auto& o : doomed) o->transform().children_.clear();
}

// objects_ goes last: the other predicates read removed_ through the owner, and the objects' own
// lists keep the components alive once components_ has dropped them.
void World::SweepRemoved() {
    std::erase_if(components_, [](const auto& c) { return c->owner_->removed_; });
    index_.RemoveIf([](const Component* c) { return c->owner_->removed_; });
    UnlistFromHooks([](const Component* c) { return c->owner_->removed_; });
    std::erase_if(objects_, [](const auto& o) { return o->removed_; });
}

// Works in rounds because closing hooks may destroy more. What is left after 32 rounds waits for
// the next flush.
void World::FlushDestroys() {
    // Everything destroyed in a frame goes in one sweep of the world's lists (and of each parent's
    // children), so a frame that destroys thousands of objects or components one by one stays
    // linear in them.
    for (int round = 0; round < 32 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        // Rejects a component queued twice and names those to unlist together afterwards.
        std::unordered_set<const Component*> gone;
        for (auto& weak : components)
            if (auto c = weak.lock(); c && c->owner_ && !c->owner_->removed_ && gone.insert(c.get()).second) {
                DestroyComponentNow(*c, false);
                // components_ still owns it, so the pointer in gone stays valid until the erase
                // below.
                std::erase(c->owner_->components_, c);
            }
        if (!gone.empty()) {
            index_.RemoveIf([&gone](const Component* c) { return gone.contains(c); });  // while they live
            UnlistFromHooks([&gone](const Component* c) { return gone.contains(c); });
            std::erase_if(components_, [&gone](const auto& c) { return gone.contains(c.get()); });
        }

        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<Transform*> parents;
        for (auto& weak : objects)
            if (auto o = weak.lock(); o && !o->removed_) {
                if (Transform* parent = o->transform().parent()) parents.push_back(parent);
                DestroyTreeLeavingItListed(*o, false);
            }
        // Made unique so that a parent losing 1000 children has its list scanned once, not 1000
        // times.
        std::sort(parents.begin(), parents.end());
        parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
        for (Transform* parent : parents)
            std::erase_if(parent->children_, [](Transform* child) {
                if (!child->gameObject().removed_) return false;
                child->parent_ = nullptr;
                LiveChanges::Note();
                return true;
            });
        // Comes after the parents' pass, which still reads the removed children.
        SweepRemoved();
    }
}

void World::UnloadSceneObjects() {
    for (WorldSystem* s : systems_) s->BeforeSceneUnload();
    // Settles earlier destroys first, including those inside trees that outlive the scene.
    FlushDestroys();
    std::vector<std::shared_ptr<GameObject>> roots;
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->keepOnLoad_) roots.push_back(o);
    // One sweep of the world's lists for the whole scene, so unloading stays linear in its objects.
    for (auto& r : roots)
        if (!r->removed_) DestroyTreeLeavingItListed(*r);
    SweepRemoved();
}

GameObject* World::FindWithTag(std::string_view tag) const {
    // objects_ keeps creation order, so the oldest match wins. The scan covers every object, at
    // any depth.
    for (const auto& o : objects_)
        if (o->tag_ == tag && !o->destroyPending_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->tag_ == tag && !o->destroyPending_ && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name_ == name && !o->destroyPending_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

// A system is listed once, and each phase calls systems in the order they were added. The world
// does not own them, so one must be removed before it dies, and none may be added or removed from
// inside a system's callback, since those loops walk systems_ directly.
void World::AddSystem(WorldSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void World::RemoveSystem(WorldSystem& system) { std::erase(systems_, &system); }

}  // namespace engine
