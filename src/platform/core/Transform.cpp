/*
 * Composes world placement from local values by walking the parent links on each call, so no
 * cached world value can go stale. World setters convert through the parent and end in the local
 * setters, which raise version_. A link has two sides, parent_ and the parent's children_, and
 * both must change together.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/LiveChanges.h"

namespace engine {

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    // Each turn lifts the point from t's space into its parent's: scale, then rotation, then
    // offset. With scale 2, rotation 180 and position (5, 0), the point (1, 0) becomes (2, 0),
    // (-2, 0) and finally (3, 0).
    for (const Transform* t = this; t; t = t->parent_) {
        Vector2 scaled{p.x * t->localScale_.x, p.y * t->localScale_.y};
        Vector2 r = Rotate(scaled, t->localRotation_);
        p = {r.x + t->localPosition_.x, r.y + t->localPosition_.y, p.z * t->localScale_.z + t->localPosition_.z};
    }
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undone from the root down to this transform (a body's pose is written back this way every
    // physics step, so no list of the chain is made).
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector2 d{p.x - localPosition_.x, p.y - localPosition_.y};
    Vector2 r = Rotate(d, -localRotation_);
    // A zero scale cannot be inverted, so that axis yields 0 instead of infinity or NaN.
    auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(p.z - localPosition_.z, localScale_.z)};
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) r += t->localRotation_;
    return Mathf::Repeat360(r);
}

void Transform::SetRotation(float worldDegrees) {
    float parentRotation = parent_ ? parent_->rotation() : 0.0f;
    // The difference is stored unwrapped: a parent at 350 and a wanted 10 give -340, and
    // rotation() wraps the sum back to 10.
    SetLocalRotation(worldDegrees - parentRotation);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

void Transform::Translate(Vector3 delta) {
    Vector2 r = Rotate(delta.xy(), rotation());
    TranslateWorld({r.x, r.y, delta.z});
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    LiveChanges::Note();
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPosition) {
    // A parent from this transform's own subtree would close a loop, and the walks up the parents
    // would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
    // World placement and active state depend on the parent, so they are read before the link is
    // cut.
    Vector3 world = position();
    float worldRotation = rotation();
    bool wasActive = owner_->activeInHierarchy();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPosition) {
        SetPosition(world);
        SetRotation(worldRotation);
    }
    ++version_;
    LiveChanges::Note();
    owner_->HierarchyActiveMayHaveChanged(wasActive);
}

// Takes one path part per turn and follows the first child with that name, without backtracking.
// An empty path or a missing part gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (t && !path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index counts the remaining siblings: moving a to 1 in a,
    // b, c gives b, a, c.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace engine
