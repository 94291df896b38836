#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class GameObject;

// Placement of an object: parent, children in sibling order, local position, rotation about z in
// degrees and scale. World values are composed through the parents on demand.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; ++version_; }
    float localRotation() const { return localRotation_; }  // degrees about z
    void SetLocalRotation(float degrees) { localRotation_ = degrees; ++version_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; ++version_; }

    Vector3 position() const;  // world
    void SetPosition(Vector3 world);
    float rotation() const;  // world, degrees, 0..360
    void SetRotation(float worldDegrees);
    Vector3 lossyScale() const;

    // Moves along the object's own (rotated) axes.
    void Translate(Vector3 delta);
    void TranslateWorld(Vector3 delta) { SetPosition(position() + delta); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return parent_; }
    // Keeps the local placement (the way templates are placed under a parent).
    void SetParent(Transform* parent, bool keepWorldPosition = false);
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    Transform* Find(std::string_view childName) const;  // direct child, or a path "a/b"
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1 << 30)); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform& root();
    bool IsChildOf(const Transform& other) const;

    // Changes on every local edit of this transform; bodies use it to notice moves made by code.
    unsigned version() const { return version_; }

private:
    friend class World;
    void DetachFromParent();

    // What a walk up the parents reads (each step, for every body: its parents' versions) comes
    // first, side by side.
    GameObject* owner_;
    Transform* parent_ = nullptr;
    unsigned version_ = 0;
    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};
    std::vector<Transform*> children_;
};

}  // namespace engine
