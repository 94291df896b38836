#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/internal/Box2DConvert.h"
#include "platform/physics/internal/PhysicsState.h"

namespace engine::detail {

namespace {
unsigned long ChainVersion(const Transform& t) {
    unsigned long sum = 0;
    for (const Transform* up = &t; up; up = up->parent()) sum += up->version();
    return sum;
}

void RecordVersions(BodyLink& link) {
    link.syncedChainVersion = ChainVersion(*link.transform);
    link.syncedParent = link.transform->parent();
}
}  // namespace

void RecordPose(BodyLink& link) {
    const Transform& t = *link.transform;
    link.syncedPosition = t.position().xy();
    link.syncedRotation = t.rotation();
    RecordVersions(link);
}

bool PoseChangedByCode(const BodyLink& link) {
    const Transform& t = *link.transform;
    // Every edit of a transform changes its version, and a move of any ancestor counts too.
    if (t.parent() == link.syncedParent && ChainVersion(t) == link.syncedChainVersion) return false;
    return t.position().xy() != link.syncedPosition || t.rotation() != link.syncedRotation;
}

void TeleportToTransform(BodyLink& link) {
    const Transform& t = *link.transform;
    Vector2 position = Finite(t.position().xy());
    // Keep Box2D's angle counting whole turns: move it by the shortest way to the new rotation.
    float turn = std::remainder(Finite(t.rotation()) - link.syncedRotation, 360.0f);
    link.body->SetTransform(ToB2(position), link.body->GetAngle() + ToRadians(turn));
    // Put somewhere new, it and whatever rested on it must look around again (a static body cannot
    // sleep, but what lies on a moved platform should fall).
    link.body->SetAwake(true);
    for (b2ContactEdge* e = link.body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    RecordPose(link);
}

void WritePoseToTransform(BodyLink& link) {
    Transform& t = *link.transform;
    const b2Vec2& p = link.body->GetPosition();
    float degrees = Mathf::Repeat360(ToDegrees(link.body->GetAngle()));
    if (!t.parent()) {
        // Most bodies are roots: local is world, and the pose read back is the pose written.
        t.SetLocalPosition({p.x, p.y, t.localPosition().z});
        t.SetLocalRotation(degrees);
        link.syncedPosition = {p.x, p.y};
        link.syncedRotation = t.rotation();
        RecordVersions(link);
        return;
    }
    t.SetPosition({p.x, p.y, t.position().z});
    t.SetRotation(degrees);
    RecordPose(link);
}

}  // namespace engine::detail
