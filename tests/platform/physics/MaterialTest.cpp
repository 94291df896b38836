/*
 * Checks that friction and bounciness set on colliders reach the running simulation. One test lets
 * a crate rest on a slope and then removes the slope's friction under it; the other drops a ball
 * with several bounciness values and measures how high it comes back.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

using MaterialTest = PhysicsFixture;

// A crate resting on a 30 degree slope (tan 30 = 0.58).
TEST_F(MaterialTest, FrictionHoldsOnASlopeAndLettingGoWhileTouchingTakesEffect) {
    const float slope = -30 * Mathf::Deg2Rad;
    GameObject& hill = Make("Hill", {0, 0});
    auto& edge = hill.AddComponent<EdgeCollider2D>();
    // Both ends lie on a line through the origin, from about (-4.33, 2.5) down to (4.33, -2.5).
    edge.SetPoints({{-5 * std::cos(slope), -5 * std::sin(slope)}, {5 * std::cos(slope), 5 * std::sin(slope)}});
    edge.SetFriction(1);
    // Half a metre along the slope's normal, about (0.25, 0.43), so the tilted box starts with its
    // lower face on the edge.
    GameObject& crate = DynamicBox("Crate", Rotate({0, 0.5f}, -30));
    crate.transform().SetRotation(-30);
    crate.GetComponent<Collider2D>()->SetFriction(1);
    const Vector2 start = Body(crate).position();
    Step(50);
    Vector2 held = Body(crate).position();
    EXPECT_LT((held - start).magnitude(), 0.05f);
    EXPECT_FALSE(Body(crate).IsAwake());  // it came to rest

    edge.SetFriction(0);  // Box2D mixes friction when contacts begin; this one is already touching
    Step(50);
    // The crate was asleep, so the new friction must also wake it. Without friction it gains g sin
    // 30, about 4.9 m/s^2, and slides some 2.5 m in this second.
    EXPECT_GT((Body(crate).position() - held).magnitude(), 0.5f);
}

struct BounceCase {
    float bounciness;
    float minRebound, maxRebound;  // highest point after the first impact, dropped from 1.75 m
};

class BounceTest : public PhysicsFixture, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTest, BouncinessSetsTheRebound) {
    Ground("Ground", -5, 5);
    GameObject& ball = DynamicCircle("Ball", {0, 2}, 0.25f);
    ball.GetComponent<Collider2D>()->SetBounciness(GetParam().bounciness);
    auto& log = ball.AddComponent<ContactLog>();
    ASSERT_GT(StepUntil([&] { return log.Count("CollisionEnter") > 0; }), 0);
    float highest = 0;
    // 60 steps are 1.2 s. A full rebound needs about 0.6 s to reach its top, so the peak falls
    // inside the loop.
    for (int i = 0; i < 60; ++i) {
        Step();
        highest = std::max(highest, ball.transform().position().y - 0.25f);
    }
    EXPECT_GE(highest, GetParam().minRebound);
    EXPECT_LE(highest, GetParam().maxRebound);
}

// Rebound height goes with the square of bounciness: 0.5 gives about 0.25 * 1.75 = 0.44 m, inside
// 0.3 to 0.6.
INSTANTIATE_TEST_SUITE_P(All, BounceTest,
                         ::testing::Values(BounceCase{0, 0, 0.05f}, BounceCase{0.5f, 0.3f, 0.6f}, BounceCase{1, 1.5f, 1.9f}));

}  // namespace
}  // namespace physics_test
