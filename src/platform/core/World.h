#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/GameObject.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tween.h"
#include "platform/core/WorldSystem.h"

namespace engine {

class Prefab;

// Owns every object of the running game and runs the frame loop. One world exists at a time;
// components reach it through World::current() or their own world().
//
// One frame, in order:
//  1. systems poll input;                     pending Start calls run
//  2. fixed steps while the accumulated game time allows: every FixedUpdate, the physics step,
//     that step's contact callbacks;           pending Start calls run
//  3. every Update; routines resume; tweens advance
//  4. every LateUpdate
//  5. systems draw
//  6. end of frame: pending destroys, then a pending scene load
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    static World* current();

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    // Placed at a world position before anything of it wakes.
    GameObject* Instantiate(const Prefab& prefab, Vector3 worldPosition, Transform* parent = nullptr);
    // A copy of a live object and everything below it, under `parent`, keeping the original's local
    // placement. It is built afresh from what the object was made of in content (its components'
    // settings as the files give them), then takes the original's names, tags, active flags and
    // local placements, and lacks the children removed since; references into the original's tree
    // point into the copy. Null, with a log line, for an object made in code.
    GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    // Removes at once, with OnDisable/OnDestroy where they are due; for loaders undoing a failed build.
    void DestroyImmediate(GameObject& object) { DestroyNow(object); }

    GameObject* FindWithTag(std::string_view tag) const;  // first active object with the tag
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;  // first active object with the name
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    // Every component of type T in the world, in the order they were added, whatever their active
    // state (those pending destruction included): kept per type, so walking it costs no casts.
    // The list changes when components are added or removed.
    template <class T>
    const std::vector<T*>& ComponentsOfType() const {
        return index_.Of<T>(components_);
    }

    // While a batch is open, new components wait for their Awake until the outermost batch closes,
    // so a scene or template is complete (references resolved) before any of it wakes.
    class Batch {
    public:
        explicit Batch(World& world) : world_(world) { ++world_.batchDepth_; }
        ~Batch() { world_.CloseBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        World& world_;
    };

    void Frame(float dt);
    void RunFrames(int count, float dt);

    void AddSystem(WorldSystem& system);
    void RemoveSystem(WorldSystem& system);
    template <class T>
    T* GetSystem() const;

    SceneManager& scenes() { return scenes_; }
    RoutineRunner& routines() { return routines_; }
    TweenRunner& tweens() { return tweens_; }
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    const std::vector<std::shared_ptr<Component>>& allComponents() const { return components_; }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    void OnComponentAttached(Component& c);
    void Wake(Component& c);
    void OnHierarchyActivated(GameObject& root);
    void OnHierarchyDeactivated(GameObject& root);
    void OnComponentEnabledChanged(Component& c);
    void CloseBatch();
    void RunPendingStarts();
    // Puts a component that starts in the frame hooks' lists.
    void ListForHooks(Component& c);
    // Runs fn on each live component that has not been found without the hook (`skip`), in the
    // order they joined the world.
    template <class Fn>
    void ForEachLive(uint8_t skip, Fn&& fn);
    // Leaves the frame hooks' lists what the predicate names (components leaving the world).
    template <class Pred>
    void UnlistFromHooks(Pred pred) {
        for (auto& list : withHook_) std::erase_if(list, pred);
    }
    void FlushDestroys();
    void DestroyNow(GameObject& object);
    // Takes a tree out of the world, running its hooks; it stays in objects_ and components_
    // (marked removed) until SweepRemoved.
    // `detach`: also from its parent's children (FlushDestroys detaches many at once instead).
    void DestroyTreeLeavingItListed(GameObject& root, bool detach = true);
    void SweepRemoved();
    // `unlist`: also from its object's and the world's lists (FlushDestroys unlists many at once).
    void DestroyComponentNow(Component& c, bool unlist = true);
    void UnloadSceneObjects();

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<std::shared_ptr<Component>> components_;
    // Per frame hook (FixedUpdate, Update, LateUpdate) the started components not yet found without
    // it, in joining order: the frame passes by the many that have none, and by those that never
    // started (the controls of a hidden panel), without looking at them.
    std::vector<Component*> withHook_[3];
    std::vector<std::weak_ptr<Component>> pendingAwake_;
    std::vector<std::weak_ptr<Component>> pendingStart_;
    std::vector<std::weak_ptr<GameObject>> destroyQueue_;
    std::vector<std::weak_ptr<Component>> componentDestroyQueue_;
    std::vector<WorldSystem*> systems_;
    SceneManager scenes_{*this};
    RoutineRunner routines_;
    TweenRunner tweens_;
    mutable ComponentIndex index_;
    uint64_t nextComponentSerial_ = 0;
    int batchDepth_ = 0;
    World* previous_ = nullptr;
};

namespace detail {
template <class T>
bool FoundLive(T* t) {
    const Component* c;
    if constexpr (std::is_base_of_v<Component, T>) c = t;
    else c = dynamic_cast<const Component*>(t);
    return !c->destroyPending() && c->gameObject().activeInHierarchy();
}
}  // namespace detail

template <class T>
T* World::FindObjectOfType() const {
    for (T* t : ComponentsOfType<T>())
        if (detail::FoundLive(t)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    for (T* t : ComponentsOfType<T>())
        if (detail::FoundLive(t)) out.push_back(t);
    return out;
}

template <class T>
T* World::GetSystem() const {
    for (WorldSystem* s : systems_)
        if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
}

}  // namespace engine
