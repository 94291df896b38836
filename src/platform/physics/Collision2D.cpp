/*
 * Shows one touching pair from one side's view, reading points from the Box2D contacts at the time
 * of the call. A null touching_ means no points.
 */
#include "platform/physics/Collision2D.h"

#include <box2d/box2d.h>

#include "platform/physics/Collider2D.h"
#include "platform/physics/internal/Box2DConvert.h"

namespace engine {

GameObject& Collision2D::gameObject() const { return other_->gameObject(); }
Transform& Collision2D::transform() const { return other_->transform(); }
Rigidbody2D* Collision2D::rigidbody() const { return other_->attachedRigidbody(); }
Rigidbody2D* Collision2D::otherRigidbody() const { return own_->attachedRigidbody(); }

// A collider may have several fixtures, so a pair can have several contacts; their points are
// counted together.
int Collision2D::contactCount() const {
    if (!touching_) return 0;
    int n = 0;
    for (const b2Contact* c : *touching_) n += c->GetManifold()->pointCount;
    return n;
}

// The index runs on across the contacts: with 2 points and then 1, index 2 skips the first
// contact, becomes 0 and picks the second's point. An index out of range gives a default
// ContactPoint2D.
ContactPoint2D Collision2D::GetContact(int index) const {
    if (!touching_ || index < 0) return {};
    for (b2Contact* c : *touching_) {
        int count = c->GetManifold()->pointCount;
        if (index >= count) {
            index -= count;
            continue;
        }
        b2WorldManifold manifold;
        c->GetWorldManifold(&manifold);
        // Box2D's normal points from fixture A to fixture B; ours points at this side.
        bool ownIsA = c->GetFixtureA()->GetUserData().pointer == reinterpret_cast<uintptr_t>(own_);
        b2Vec2 normal = ownIsA ? -manifold.normal : manifold.normal;
        return {detail::FromB2(manifold.points[index]), detail::FromB2(normal)};
    }
    return {};
}

std::vector<ContactPoint2D> Collision2D::contacts() const {
    std::vector<ContactPoint2D> out;
    for (int i = 0, n = contactCount(); i < n; ++i) out.push_back(GetContact(i));
    return out;
}

}  // namespace engine
