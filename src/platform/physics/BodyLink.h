#pragma once
#include "platform/core/Math.h"

class b2Body;

namespace engine {

class Rigidbody2D;
class Transform;

namespace detail {

// One Box2D body and the transform it follows or drives. The pose is remembered as read back after
// the engine last wrote or read it, so a move made by game code shows as a difference.
struct BodyLink {
    b2Body* body = nullptr;
    Transform* transform = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // null for the static body of a collider without a rigidbody
    Vector2 syncedPosition{};
    float syncedRotation = 0;  // degrees, 0..360, as the transform reports it
    // The versions of the transform and its ancestors added up, and its parent, when last synced:
    // versions only grow, so the same sum under the same parent tells that nothing on the way up
    // was edited, without working out the world pose (most bodies never move by code).
    unsigned long syncedChainVersion = 0;
    const Transform* syncedParent = nullptr;
    bool awakeBeforeStep = false;
    int depth = 0;              // parents are written before their children
    Vector2 frozenPosition{};   // start-of-step position for frozen axes
};

}  // namespace detail
}  // namespace engine
