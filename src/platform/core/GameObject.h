/*
 * Holds a scene object: its flags, its transform and shared ownership of its components, with
 * templates that search those components by type. AddComponent builds a component and passes it
 * through Attach, which sets its owner and tells the world. The lookups test components with
 * dynamic_cast in the order they were attached, and the wider ones follow the transform's parent
 * or children to other objects. References to the object and to its transform both rest on the
 * object's shared count.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

class Blueprint;
class Component;
class World;

// An object of a scene: name, tag, active flag, a transform and its components.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Marked for removal at the end of this frame.
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent() const;  // self, then upward
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;  // self, then downward
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // shared_from_this() needs a shared_ptr already owning the object, so this throws when called
    // from the constructor.
    Ref<GameObject> ref() { return Ref<GameObject>(shared_from_this()); }

    // The description the object was built from; none for objects made in code.
    const std::shared_ptr<const Blueprint>& blueprint() const { return blueprint_; }
    void SetBlueprint(std::shared_ptr<const Blueprint> blueprint) { blueprint_ = std::move(blueprint); }
    // Shares the object's count while pointing at its transform_ member, so the reference turns
    // empty when the object goes.
    Ref<Transform> transformRef() { return Ref<Transform>(std::shared_ptr<Transform>(shared_from_this(), &transform_)); }

private:
    friend class World;
    friend class Transform;
    void HierarchyActiveMayHaveChanged(bool wasActive);
    Component& Attach(std::shared_ptr<Component> component);

    // The flags and the transform first, side by side: a frame reads them for every object it
    // asks whether it is active (a walk up the parents), the names seldom.
    World* world_;
    // Only this object's own switch; activeInHierarchy() also needs it set on every ancestor.
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool keepOnLoad_ = false;
    bool removed_ = false;  // taken out of the world
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::shared_ptr<Component>> components_;
    std::shared_ptr<const Blueprint> blueprint_;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    Attach(component);
    return *component;
}

template <class T>
T* GameObject::GetComponent() const {
    // The first match in attach order wins, and T may be a base class: asking for Component gives
    // the first one attached.
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Active flags are not looked at, so a component on an inactive ancestor is found too.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // Each recursive call repeats this test, so an inactive child is skipped together with
    // everything below it, while its siblings are still searched.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* c = GetComponent<T>()) return c;
    // Goes depth first: with children A and B, a match on A's grandchild is returned before one on
    // B itself.
    for (Transform* child : transform_.children())
        if (auto* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    // Own matches come before the children's, so the list runs from parent to descendants, branch
    // by branch.
    for (T* c : GetComponents<T>()) out.push_back(c);
    for (Transform* child : transform_.children())
        for (T* c : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    return out;
}

}  // namespace engine
