/*
 * Exercises what happens when physics components and the PhysicsWorld appear or vanish in
 * different orders. Two tests build the PhysicsWorld by hand, one to destroy it before its
 * components and one to create it after them; the others use the shared fixture and destroy or add
 * components while it runs. Destruction is requested through the World, then a frame is run before
 * the body and joint counts are read.
 */
#include <memory>

#include "PhysicsTestSupport.h"
#include "platform/core/Log.h"

namespace physics_test {
namespace {

using LifetimeTest = PhysicsFixture;

TEST(PhysicsWorldLifetime, ComponentsOutliveThePhysicsWorld) {
    World world;
    auto physics = std::make_unique<PhysicsWorld>(world);
    GameObject& chassis = world.CreateGameObject("Chassis");
    auto& body = chassis.AddComponent<Rigidbody2D>();
    chassis.AddComponent<BoxCollider2D>();
    GameObject& wheel = world.CreateGameObject("Wheel");
    wheel.AddComponent<Rigidbody2D>();
    wheel.AddComponent<CircleCollider2D>();
    chassis.AddComponent<WheelJoint2D>().SetConnectedBody(wheel.GetComponent<Rigidbody2D>());
    chassis.AddComponent<ConstantForce2D>().force = {1, 0};
    GameObject& ground = world.CreateGameObject("Ground");
    ground.AddComponent<EdgeCollider2D>();
    for (int i = 0; i < 5; ++i) world.Frame(Time::kFixedStep);
    Vector2 velocity = body.velocity();

    // The components still belong to `world`, so from here on they are read, pushed, stepped and
    // destroyed with no simulation behind them.
    physics.reset();
    EXPECT_EQ(body.velocity(), velocity);  // the last state is kept
    body.SetVelocity({3, 0});
    body.AddForce({1, 1}, ForceMode2D::Impulse);
    EXPECT_FALSE(chassis.GetComponent<WheelJoint2D>()->IsConnected());
    world.Frame(Time::kFixedStep);
    world.Destroy(wheel);
    world.Destroy(chassis.GetComponent<BoxCollider2D>()->gameObject());
    world.Frame(Time::kFixedStep);
}

TEST_F(LifetimeTest, DestroyedComponentsReleaseTheirBox2DObjects) {
    GameObject& ground = Ground("Ground", -5, 5);
    GameObject& chassis = DynamicBox("Chassis", {0, 2});
    GameObject& wheel = DynamicCircle("Wheel", {0, 1});
    chassis.AddComponent<WheelJoint2D>().SetConnectedBody(&Body(wheel));
    Step(3);
    // The ground has no Rigidbody2D but still counts: its collider stands on a static body of its
    // own, beside those of chassis and wheel.
    EXPECT_EQ(physics.bodyCount(), 3);
    EXPECT_EQ(physics.jointCount(), 1);

    world.Destroy(*chassis.GetComponent<WheelJoint2D>());
    world.Destroy(wheel);
    Step();
    EXPECT_EQ(physics.bodyCount(), 2);
    EXPECT_EQ(physics.jointCount(), 0);
    world.Destroy(ground);
    world.Destroy(chassis);
    Step();
    EXPECT_EQ(physics.bodyCount(), 0);
    EXPECT_EQ(physics.touchingPairCount(), 0);
}

TEST_F(LifetimeTest, ColliderMovesToARigidbodyAddedLaterAndBackWhenItGoes) {
    Ground("Ground", -5, 5);
    GameObject& crate = Make("Crate", {0, 3});
    crate.AddComponent<BoxCollider2D>();
    Step(10);
    EXPECT_EQ(crate.transform().position().y, 3);  // a collider alone is static
    EXPECT_EQ(physics.bodyCount(), 2);

    auto& body = crate.AddComponent<Rigidbody2D>();
    EXPECT_EQ(physics.bodyCount(), 2);  // its static body was replaced, not kept beside
    EXPECT_EQ(crate.GetComponent<Collider2D>()->attachedRigidbody(), &body);
    Step(100);
    // The default box is 1 m high, so it rests with its centre at 0.5. A fall of 2.5 m takes about
    // 0.7 s; 100 steps are 2 s, which leaves time to fall asleep for the check below.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);

    ASSERT_FALSE(body.IsAwake());
    crate.transform().SetPosition({0, 3});  // wakes it: it falls during this frame's step
    world.Destroy(body);
    Step();
    EXPECT_EQ(physics.bodyCount(), 2);
    // With its Rigidbody2D gone the crate is static again, so it must hang exactly here, in
    // mid-air, through the next 20 steps.
    const float left = crate.transform().position().y;
    EXPECT_LT(left, 3);
    Step(20);
    EXPECT_EQ(crate.transform().position().y, left);
    EXPECT_EQ(crate.GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
}

TEST(PhysicsWorldLifetime, ComponentsEnabledBeforeThePhysicsWorldJoinIt) {
    World world;
    GameObject& crate = world.CreateGameObject("Crate");
    crate.transform().SetPosition({0, 3});
    auto& body = crate.AddComponent<Rigidbody2D>();
    crate.AddComponent<BoxCollider2D>();
    PhysicsWorld physics(world);
    // Counted before any frame has run: the constructor itself takes in the waiting components,
    // and the rigidbody and its collider share one body.
    EXPECT_EQ(physics.bodyCount(), 1);
    for (int i = 0; i < 10; ++i) world.Frame(Time::kFixedStep);
    EXPECT_LT(body.position().y, 3);
}

}  // namespace
}  // namespace physics_test
