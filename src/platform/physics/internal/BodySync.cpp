#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/internal/Box2DConvert.h"
#include "platform/physics/internal/PhysicsState.h"

namespace engine::detail {

void RecordPose(BodyLink& link) {
    const Transform& t = *link.transform;
    link.syncedPosition = t.position().xy();
    link.syncedRotation = t.rotation();
    link.syncedVersion = t.version();
    link.syncedAsRoot = t.parent() == nullptr;
}

bool PoseChangedByCode(const BodyLink& link) {
    const Transform& t = *link.transform;
    // A root transform changes its version on every edit; below a parent, a move of any ancestor counts.
    if (link.syncedAsRoot && t.parent() == nullptr && t.version() == link.syncedVersion) return false;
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
        link.syncedVersion = t.version();
        link.syncedAsRoot = true;
        return;
    }
    t.SetPosition({p.x, p.y, t.position().z});
    t.SetRotation(degrees);
    RecordPose(link);
}

}  // namespace engine::detail
