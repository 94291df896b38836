/*
 * Works out whether an object is active from the flags up its parent chain, and tells the world
 * when that result flips or a component is attached.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Blueprint.h"
#include "platform/core/Component.h"
#include "platform/core/LiveChanges.h"
#include "platform/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag flips, to compare afterwards: under an inactive parent both readings
    // are false, so the world is told nothing.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    LiveChanges::Note();
    HierarchyActiveMayHaveChanged(was);
}

void GameObject::HierarchyActiveMayHaveChanged(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    if (now)
        world_->OnHierarchyActivated(*this);
    else
        world_->OnHierarchyDeactivated(*this);
}

Component& GameObject::Attach(std::shared_ptr<Component> component) {
    // Must come first, as the component reaches its object and world through owner_.
    component->owner_ = this;
    components_.push_back(component);
    world_->OnComponentAttached(*component);
    return *component;
}

}  // namespace engine
