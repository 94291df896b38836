/*
 * Checks that transforms and physics bodies agree in both directions. After a step a moving body
 * writes its pose to its transform, and a transform moved by code carries its body to the new
 * place at the next step. The tests cover bodies with and without parents, colliders that have no
 * Rigidbody2D, and supports moved from under a sleeping body. The last one checks that frames with
 * time scale zero leave bodies, callbacks and fixed updates alone.
 */
#include <cmath>

#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

using TransformSyncTest = PhysicsFixture;

TEST_F(TransformSyncTest, BodiesWriteTheirPoseAndCodeMovesTeleportThem) {
    physics.SetGravity({0, 0});
    GameObject& o = DynamicBox("Crate", {0, 0});
    auto& body = Body(o);
    body.SetAngularDrag(0);
    body.SetVelocity({1, 0});
    body.SetAngularVelocity(-45);
    Step(10);
    EXPECT_EQ(o.transform().position().xy(), body.position());
    // The body has turned -45 * 0.2 = -9 degrees, which the transform shows as 351; Repeat360
    // brings both to the same range.
    EXPECT_NEAR(o.transform().rotation(), Mathf::Repeat360(body.rotation()), 1e-3);
    EXPECT_NEAR(body.position().x, 0.2f, 1e-4);

    o.transform().SetPosition({5, 5, 2});
    o.transform().SetRotation(30);
    Step();
    EXPECT_NEAR(body.position().x, 5 + 0.02f, 1e-4);  // moved there, velocity kept
    EXPECT_NEAR(body.position().y, 5, 1e-4);
    // One step at -45 degrees per second takes 0.9 from the new angle, leaving 29.1. The jump
    // itself must not count as spin.
    EXPECT_NEAR(Mathf::Repeat360(body.rotation()), 30 - 0.9f, 1e-3);
    EXPECT_NEAR(body.angularVelocity(), -45, 1e-3);
    EXPECT_FLOAT_EQ(o.transform().position().z, 2);  // depth is the picture's business
}

TEST_F(TransformSyncTest, ChildBodyFollowsItsParentAndWritesAfterIt) {
    // The child's body is made first, so a naive write order would place it before its parent moved.
    GameObject& truck = Make("Truck", {0, 10});
    GameObject& wheel = Make("Wheel", {1, -1}, &truck.transform());
    wheel.AddComponent<Rigidbody2D>();
    wheel.AddComponent<CircleCollider2D>();
    truck.AddComponent<Rigidbody2D>();
    truck.AddComponent<BoxCollider2D>();
    Step(10);
    // The wheel starts at (1, 9) in the world. If the truck's pose were written after the wheel's,
    // moving the parent would drag the child along and this exact match would fail.
    EXPECT_EQ(wheel.transform().position().xy(), Body(wheel).position());
    EXPECT_NEAR(wheel.transform().localPosition().x, 1, 1e-4);  // both fell alike
    EXPECT_NEAR(wheel.transform().localPosition().y, -1, 1e-4);
    EXPECT_LT(Body(truck).position().y, 9.9f);

    // Moving a plain parent carries a body below it along.
    GameObject& holder = Make("Holder", {0, 0});
    GameObject& crate = Make("Crate", {0, 0}, &holder.transform());
    auto& crateBody = crate.AddComponent<Rigidbody2D>();
    crateBody.SetGravityScale(0);
    crate.AddComponent<BoxCollider2D>();
    Step();
    // The holder has no body, so its move can reach the crate's body only through the child's
    // changed world position.
    holder.transform().SetPosition({-20, 3});
    Step();
    EXPECT_NEAR(crateBody.position().x, -20, 1e-4);
    EXPECT_NEAR(crateBody.position().y, 3, 1e-4);
}

TEST_F(TransformSyncTest, MovingAColliderWithoutABodyMovesItsStaticBody) {
    GameObject& zone = Make("Zone", {10, 0});
    zone.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    GameObject& probe = DynamicBox("Probe", {0, 0});
    Body(probe).SetGravityScale(0);
    Step(3);
    EXPECT_TRUE(zoneLog.entries.empty());
    zone.transform().SetPosition({0, 0});
    Step(2);
    // Exactly one over two steps: the overlap is entered once, and a second step inside it must
    // not report another enter.
    EXPECT_EQ(zoneLog.Count("TriggerEnter", "Probe"), 1);
}

TEST_F(TransformSyncTest, MovingAPlatformAwayDropsWhatSleptOnIt) {
    GameObject& platform = Ground("Platform", -1, 1);
    auto& crate = Body(DynamicBox("Crate", {0, 0.5f}));
    // The crate must be asleep first: a sleeping body is not simulated, so it falls only if moving
    // its support wakes it.
    ASSERT_GT(StepUntil([&] { return !crate.IsAwake(); }), 0);
    platform.transform().SetPosition({10, -0.5f});
    Step(10);
    // Ten steps of free fall cover about 0.22 m, from 0.5 to about 0.28.
    EXPECT_LT(crate.position().y, 0.3f);
}

class StepCounter : public Component {
public:
    int fixedUpdates = 0;
    void FixedUpdate() override { ++fixedUpdates; }
};

TEST_F(TransformSyncTest, TimeScaleZeroRunsNoStep) {
    Ground("Ground", -5, 5);
    GameObject& crate = DynamicBox("Crate", {0, 3});
    auto& log = crate.AddComponent<ContactLog>();
    auto& counter = crate.AddComponent<StepCounter>();
    ASSERT_GT(StepUntil([&] { return log.Count("CollisionEnter") > 0; }), 0);
    Body(crate).SetVelocity({2, 0});
    Vector2 before = Body(crate).position();
    // Holds the first CollisionEnter and whatever was logged with it; the check at the end takes
    // off that one enter and counts the rest as stays.
    size_t events = log.entries.size();
    int steps = counter.fixedUpdates;

    Time::SetTimeScale(0);
    // A full second of real frames, enough for 50 fixed steps at normal speed.
    for (int i = 0; i < 60; ++i) world.Frame(1 / 60.f);
    EXPECT_EQ(Body(crate).position(), before);
    EXPECT_EQ(log.entries.size(), events);
    EXPECT_EQ(counter.fixedUpdates, steps);

    // The time scale is shared by the whole process, so it must go back to 1 or later tests would
    // stand still.
    Time::SetTimeScale(1);
    for (int i = 0; i < 6; ++i) world.Frame(1 / 60.f);
    EXPECT_EQ(counter.fixedUpdates, steps + 5);  // 0.1 s of game time: five steps of 0.02 s
    EXPECT_GT(Body(crate).position().x, before.x);
    // The crate stays on the ground throughout, so each of the five new steps adds one
    // CollisionStay.
    EXPECT_EQ(log.Count("CollisionStay"), static_cast<int>(events) - 1 + 5);
}

}  // namespace
}  // namespace physics_test
