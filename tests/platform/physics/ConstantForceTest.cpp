/*
 * Checks that ConstantForce2D pushes its body in each physics step while enabled and stops once
 * disabled. Each case gives a force in world axes, a force in the body's own axes or a torque, and
 * compares the speeds after ten steps with values worked out by hand.
 */
#include <cmath>

#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

struct ForceCase {
    const char* name;
    Vector2 force, relativeForce;
    float torque, bodyRotation;
    Vector2 expectedVelocity;
    float expectedSpin;  // degrees per second
};

class ConstantForceTest : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

// A 2 kg circle of radius 0.5 (inertia 0.25), weightless, pushed for 10 steps (0.2 s).
TEST_P(ConstantForceTest, PushesEveryStep) {
    const auto& c = GetParam();
    physics.SetGravity({0, 0});
    GameObject& o = DynamicCircle("Balloon", {0, 0});
    o.transform().SetRotation(c.bodyRotation);
    auto& body = Body(o);
    body.SetMass(2);
    // Drag would eat into the spin and spoil the exact comparison.
    body.SetAngularDrag(0);
    auto& push = o.AddComponent<ConstantForce2D>();
    // Set after the component is live, as the balloons do.
    push.force = c.force;
    push.relativeForce = c.relativeForce;
    push.torque = c.torque;
    Step(10);
    // Speed is force / mass * time: 4 / 2 * 0.2 = 0.4. At 90 degrees the relative force (4, 0)
    // acts along world y.
    EXPECT_NEAR(body.velocity().x, c.expectedVelocity.x, 1e-4);
    EXPECT_NEAR(body.velocity().y, c.expectedVelocity.y, 1e-4);
    EXPECT_NEAR(body.angularVelocity(), c.expectedSpin, 1e-2);

    // With no gravity, the velocity must now stay as it is.
    push.SetEnabled(false);
    Vector2 v = body.velocity();
    Step(5);
    EXPECT_NEAR(body.velocity().x, v.x, 1e-5);
    EXPECT_NEAR(body.velocity().y, v.y, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    All, ConstantForceTest,
    ::testing::Values(ForceCase{"World", {4, 0}, {}, 0, 0, {0.4f, 0}, 0},
                      ForceCase{"Relative", {}, {4, 0}, 0, 90, {0, 0.4f}, 0},
                      ForceCase{"Torque", {}, {}, 0.5f, 0, {}, 0.5f / 0.25f * 0.2f * Mathf::Rad2Deg}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
