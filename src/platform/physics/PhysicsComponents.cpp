/*
 * Teaches the component registry to build the physics components from JSON, binding setting names
 * to setters or, for ConstantForce2D, straight to data members. Plain values go through Property.
 * Custom covers values that need more work: enum names, lists of flags, a reference to another
 * body, a size limit, and settings objects that may be partial. The Custom decoders call their
 * setter once, after the whole value has been decoded.
 */
#include "platform/physics/PhysicsComponents.h"

#include <map>

#include "platform/content/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/ConstantForce2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"

using nlohmann::json;

namespace engine {

namespace {
constexpr size_t kMostPolygonCorners = 256;

// Adds the settings shared by the collider types and returns the registration, so a caller can
// chain its own shape setting onto it. It is a template so that the setters are bound to the
// concrete collider type T.
template <class T>
ComponentType<T> ColliderSettings(ComponentType<T> type) {
    return type.Property("isTrigger", &T::SetIsTrigger)
        .Property("offset", &T::SetOffset)
        .Property("friction", &T::SetFriction)
        .Property("bounciness", &T::SetBounciness)
        .Property("density", &T::SetDensity);
}

// An object of named numbers, e.g. {"frequency": 4, "angle": 90}; names left out keep their value.
void ReadFloats(const json& j, const LoadContext& ctx, const char* what, std::map<std::string, float*> fields) {
    if (!j.is_object()) ctx.Fail(std::string("expected the ") + what + " settings as an object");
    // The map's pointers lead into the caller's local copy, so keys missing from the JSON leave
    // that copy's current numbers alone. An empty object changes nothing.
    for (auto& [key, value] : j.items()) {
        auto field = fields.find(key);
        // Relies on Fail not returning, because field is dereferenced right after this check.
        if (field == fields.end()) ctx.Fail(std::string("unknown ") + what + " setting " + key);
        *field->second = Codec<float>::Decode(value, ctx);
    }
}

}  // namespace

void RegisterPhysicsComponents() {
    auto& r = Registry::Get();
    r.Add<Rigidbody2D>("Rigidbody2D")
        .Custom("bodyType", [](Rigidbody2D& b, const json& j, const LoadContext& ctx) {
            b.SetBodyType(DecodeEnum<RigidbodyType2D>(j, ctx, {{"Dynamic", RigidbodyType2D::Dynamic},
                                                             {"Kinematic", RigidbodyType2D::Kinematic},
                                                             {"Static", RigidbodyType2D::Static}}));
        })
        .Custom("constraints", [](Rigidbody2D& b, const json& j, const LoadContext& ctx) {
            auto names = Codec<std::vector<std::string>>::Decode(j, ctx);
            RigidbodyConstraints2D c = RigidbodyConstraints2D::None;
            // Names are OR-ed together: "FreezePositionX" with "FreezeRotation" gives 1 | 4 = 5.
            // An empty list gives None, and a repeated name changes nothing. The table holds
            // single flags, so freezing everything takes all three names, 1 | 2 | 4 = 7.
            for (const auto& n : names)
                c = c | DecodeEnum<RigidbodyConstraints2D>(n, ctx, {{"FreezePositionX", RigidbodyConstraints2D::FreezePositionX},
                                                                 {"FreezePositionY", RigidbodyConstraints2D::FreezePositionY},
                                                                 {"FreezeRotation", RigidbodyConstraints2D::FreezeRotation}});
            b.SetConstraints(c);
        })
        .Property("mass", &Rigidbody2D::SetMass)
        .Property("useAutoMass", &Rigidbody2D::SetUseAutoMass)
        .Property("ownInertia", &Rigidbody2D::SetOwnInertia)
        .Property("gravityScale", &Rigidbody2D::SetGravityScale)
        .Property("drag", &Rigidbody2D::SetDrag)
        .Property("angularDrag", &Rigidbody2D::SetAngularDrag)
        .Property("velocity", &Rigidbody2D::SetVelocity)
        .Property("angularVelocity", &Rigidbody2D::SetAngularVelocity);
    ColliderSettings(r.Add<CircleCollider2D>("CircleCollider2D")).Property("radius", &CircleCollider2D::SetRadius);
    ColliderSettings(r.Add<BoxCollider2D>("BoxCollider2D")).Property("size", &BoxCollider2D::SetSize);
    // A polygon is split into convex pieces in time that grows faster than its corners: a few
    // hundred is far past any drawn outline.
    ColliderSettings(r.Add<PolygonCollider2D>("PolygonCollider2D"))
        .Custom("points", [](PolygonCollider2D& p, const json& j, const LoadContext& ctx) {
            // The raw JSON is counted before anything is decoded, since SetPoints splits the
            // outline at once. 256 corners pass and 257 fail; a value that is not an array goes on
            // to the decoder.
            if (j.is_array() && j.size() > kMostPolygonCorners)
                ctx.Fail("a polygon of " + std::to_string(j.size()) + " corners; at most " + std::to_string(kMostPolygonCorners));
            p.SetPoints(Codec<std::vector<Vector2>>::Decode(j, ctx));
        });
    ColliderSettings(r.Add<EdgeCollider2D>("EdgeCollider2D")).Property("points", &EdgeCollider2D::SetPoints);
    r.Add<WheelJoint2D>("WheelJoint2D")
        .Custom("connectedBody", [](WheelJoint2D& w, const json& j, const LoadContext& ctx) {
            w.SetConnectedBody(Codec<Ref<Rigidbody2D>>::Decode(j, ctx).get());
        })
        .Property("anchor", &WheelJoint2D::SetAnchor)
        .Property("connectedAnchor", &WheelJoint2D::SetConnectedAnchor)
        .Property("useMotor", &WheelJoint2D::SetUseMotor)
        .Property("enableCollision", &WheelJoint2D::SetEnableCollision)
        .Custom("motor", [](WheelJoint2D& w, const json& j, const LoadContext& ctx) {
            // Starts from the joint's present motor: {"motorSpeed": 90} on a default motor keeps
            // maxMotorTorque at 10000.
            JointMotor2D m = w.motor();
            ReadFloats(j, ctx, "motor", {{"motorSpeed", &m.motorSpeed}, {"maxMotorTorque", &m.maxMotorTorque}});
            w.SetMotor(m);
        })
        .Custom("suspension", [](WheelJoint2D& w, const json& j, const LoadContext& ctx) {
            JointSuspension2D s = w.suspension();
            ReadFloats(j, ctx, "suspension",
                       {{"frequency", &s.frequency}, {"dampingRatio", &s.dampingRatio}, {"angle", &s.angle}});
            w.SetSuspension(s);
        });
    // These are plain members with no setter to notify; PhysicsStep reads them afresh on each
    // step.
    r.Add<ConstantForce2D>("ConstantForce2D")
        .Field("force", &ConstantForce2D::force)
        .Field("relativeForce", &ConstantForce2D::relativeForce)
        .Field("torque", &ConstantForce2D::torque);
}

}  // namespace engine
