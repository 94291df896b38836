/*
 * Checks Rigidbody2D against values worked out by hand: units, impulses and forces, mass, inertia,
 * centre of mass, drag, constraints, body types and sleep. Most tests share a fixture that
 * switches gravity off, so that a change in velocity comes from the test's own pushes. Tests that
 * need a fall either set gravity again or build on a world that keeps its default. Impulses are
 * read back at once, while forces, drag and motion are read after a step.
 */
#include <cmath>

#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

constexpr float kDt = Time::kFixedStep;
constexpr float kRadToDeg = Mathf::Rad2Deg;

class RigidbodyTest : public PhysicsFixture {
protected:
    void SetUp() override { physics.SetGravity({0, 0}); }

    // A circle of radius 0.5 and mass 2: inertia 0.5 m r^2 = 0.25.
    Rigidbody2D& Wheel() {
        GameObject& o = DynamicCircle("Wheel", {0, 0});
        auto& body = Body(o);
        body.SetMass(2);
        // Drag would eat into the spin at each step and spoil the exact values the tests expect.
        body.SetAngularDrag(0);
        return body;
    }
};

TEST_F(RigidbodyTest, AngularVelocityIsInDegreesPerSecond) {
    auto& body = Wheel();
    body.SetAngularVelocity(90);
    Step(10);
    EXPECT_NEAR(body.angularVelocity(), 90, 1e-3);
    // 90 degrees per second over 10 steps of 0.02 s is 18 degrees.
    EXPECT_NEAR(body.rotation(), 18, 1e-3);
    EXPECT_NEAR(body.transform().rotation(), 18, 1e-3);

    body.SetAngularVelocity(-90);
    Step(20);
    // 18 - 90 * 0.4 = -18: the body's own angle is signed and does not wrap, unlike the
    // transform's below.
    EXPECT_NEAR(body.rotation(), -18, 1e-3);
    EXPECT_NEAR(body.transform().rotation(), 342, 1e-3);  // the transform reads 0..360
}

TEST_F(RigidbodyTest, TorqueGoesToBox2DAsGiven) {
    auto& body = Wheel();
    EXPECT_NEAR(body.inertia(), 0.25f, 1e-5);
    body.AddTorque(0.1f, ForceMode2D::Impulse);
    // 0.1 / 0.25 = 0.4 rad/s, about 22.9 degrees per second.
    EXPECT_NEAR(body.angularVelocity(), 0.1f / 0.25f * kRadToDeg, 1e-3);  // at once

    body.SetAngularVelocity(0);
    body.AddTorque(0.5f, ForceMode2D::Force);
    EXPECT_EQ(body.angularVelocity(), 0);  // a force acts over the next step
    Step();
    // The same division, but scaled by the step: 0.5 / 0.25 * 0.02 = 0.04 rad/s, about 2.3 degrees
    // per second.
    EXPECT_NEAR(body.angularVelocity(), 0.5f / 0.25f * kDt * kRadToDeg, 1e-3);
}

TEST_F(RigidbodyTest, ABodyWithoutSolidCollidersSpinsOnlyWithAnInertiaOfItsOwn) {
    GameObject& o = world.CreateGameObject("Balloon");
    auto& body = o.AddComponent<Rigidbody2D>();
    body.SetAngularDrag(0);
    Step();
    body.AddTorque(500, ForceMode2D::Impulse);
    EXPECT_EQ(body.angularVelocity(), 0);  // nothing to turn it by
    body.SetOwnInertia(800);
    EXPECT_NEAR(body.inertia(), 800, 1e-2);
    body.AddTorque(500, ForceMode2D::Impulse);
    // The earlier impulse was lost, not stored, so this one alone counts: 500 / 800 = 0.625 rad/s,
    // about 35.8 degrees per second. Ten steps then turn the body by some 7 degrees.
    EXPECT_NEAR(body.angularVelocity(), 500.0f / 800 * kRadToDeg, 1e-2);
    Step(10);
    EXPECT_GT(std::fabs(body.rotation()), 5);
}

TEST_F(RigidbodyTest, ImpulseAtAPointPushesAndSpins) {
    GameObject& o = DynamicBox("Crate", {2, 3});
    auto& body = Body(o);  // 1 kg, 1 x 1: inertia 1/6
    // The point is half a metre right of the centre, so an upward impulse of 1 has a turning
    // moment of 0.5. Divided by 1/6 that is 3 rad/s, about 172 degrees per second,
    // counter-clockwise.
    body.AddForceAtPosition({0, 1}, {2.5f, 3}, ForceMode2D::Impulse);
    EXPECT_NEAR(body.velocity().x, 0, 1e-5);
    EXPECT_NEAR(body.velocity().y, 1, 1e-5);
    EXPECT_NEAR(body.angularVelocity(), 0.5f * 1 / (1 / 6.0f) * kRadToDeg, 1e-2);
    body.AddForce({-2, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(body.velocity().x, -2, 1e-5);
}

TEST_F(RigidbodyTest, CentreOfMassIsLocalAndForcesThroughItDoNotSpin) {
    GameObject& o = DynamicBox("Chassis", {3, 1}, {2, 1});
    // At 90 degrees the local x axis points up, so a mix-up of local and world space shows: the
    // local centre (0.5, 0) must appear at (3, 1.5), not (3.5, 1).
    o.transform().SetRotation(90);
    Step();
    auto& body = Body(o);
    const float inertia = body.inertia();
    EXPECT_NEAR(body.centerOfMass().x, 0, 1e-5);

    body.SetCenterOfMass({0.5f, 0});
    EXPECT_EQ(body.centerOfMass(), (Vector2{0.5f, 0}));
    EXPECT_NEAR(body.worldCenterOfMass().x, 3, 1e-4);
    EXPECT_NEAR(body.worldCenterOfMass().y, 1.5f, 1e-4);
    EXPECT_NEAR(body.inertia(), inertia, 1e-4);  // spin about the new centre is as easy as before

    body.AddForceAtPosition({1, 0}, body.worldCenterOfMass(), ForceMode2D::Impulse);
    EXPECT_NEAR(body.angularVelocity(), 0, 1e-3);
    body.AddForceAtPosition({1, 0}, body.position(), ForceMode2D::Impulse);  // half a metre below it
    EXPECT_GT(body.angularVelocity(), 1);

    // A chosen centre stays when colliders change, until reset.
    o.AddComponent<CircleCollider2D>().SetOffset({-1, 0});
    EXPECT_EQ(body.centerOfMass(), (Vector2{0.5f, 0}));
    body.ResetCenterOfMass();
    // Back to the centre computed from the colliders: the circle added at x = -1 pulls it to the
    // left of the box's middle.
    EXPECT_LT(body.centerOfMass().x, 0);
}

TEST_F(RigidbodyTest, ChildColliderPlacementShapesTheBody) {
    GameObject& o = Make("Cart", {0, 0});
    auto& body = o.AddComponent<Rigidbody2D>();
    GameObject& child = Make("Load", {1, 0}, &o.transform());
    child.AddComponent<BoxCollider2D>();
    // The load is the cart's only collider, so the centre of mass sits at the child's offset and
    // not at the cart's own origin.
    EXPECT_NEAR(body.centerOfMass().x, 1, 1e-5);
    EXPECT_NEAR(body.centerOfMass().y, 0, 1e-5);
}

// The three flags say which motions the constraint must stop; a motion not marked as held is
// required to happen.
struct ConstraintCase {
    const char* name;
    RigidbodyConstraints2D constraints;
    bool xHeld, yHeld, spinHeld;
};

// Built on PhysicsFixture rather than RigidbodyTest, so gravity stays on and a frozen y axis has
// something to resist.
class ConstraintTest : public PhysicsFixture, public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(ConstraintTest, FrozenAxesStayAndOthersMove) {
    const auto& c = GetParam();
    GameObject& o = DynamicBox("Crate", {0, 10});
    auto& body = Body(o);
    body.SetConstraints(c.constraints);
    body.SetVelocity({3, 0});
    body.AddTorque(1, ForceMode2D::Impulse);
    Step(20);
    Vector2 p = body.position();
    // Comparing the flag with the measurement tests both directions. Unheld, the crate covers
    // about 1.2 m in x and falls about 0.8 m in these 20 steps, far beyond the tolerance.
    EXPECT_EQ(c.xHeld, std::fabs(p.x) < 1e-4) << p.x;
    EXPECT_EQ(c.yHeld, std::fabs(p.y - 10) < 1e-4) << p.y;
    EXPECT_EQ(c.spinHeld, std::fabs(body.rotation()) < 1e-4) << body.rotation();
    EXPECT_EQ(o.transform().position().xy(), p);

    // Lifting the constraints must give back motion and inertia: after FreezeAll the same push and
    // twist have to work again.
    body.SetConstraints(RigidbodyConstraints2D::None);
    body.SetVelocity({3, 0});
    body.AddTorque(1, ForceMode2D::Impulse);
    Step(5);
    EXPECT_GT(std::fabs(body.position().x - p.x), 0.1f);
    EXPECT_LT(body.position().y, p.y);
    EXPECT_GT(std::fabs(body.angularVelocity()), 1);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    All, ConstraintTest,
    ::testing::Values(ConstraintCase{"None", RigidbodyConstraints2D::None, false, false, false},
                      ConstraintCase{"Rotation", RigidbodyConstraints2D::FreezeRotation, false, false, true},
                      ConstraintCase{"X", RigidbodyConstraints2D::FreezePositionX, true, false, false},
                      ConstraintCase{"Y", RigidbodyConstraints2D::FreezePositionY, false, true, false},
                      ConstraintCase{"All", RigidbodyConstraints2D::FreezeAll, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GravityScaleAndDrag, FallSpeedScalesAndDragSlowsAtRunTime) {
    World world;
    PhysicsWorld physics(world);
    GameObject& normal = world.CreateGameObject("Normal");
    auto& a = normal.AddComponent<Rigidbody2D>();
    normal.AddComponent<CircleCollider2D>();
    GameObject& light = world.CreateGameObject("Light");
    // Set apart so that the two circles, which both start near y = 0, never touch and disturb each
    // other's fall.
    light.transform().SetPosition({5, 0});
    auto& b = light.AddComponent<Rigidbody2D>();
    light.AddComponent<CircleCollider2D>();
    b.SetGravityScale(0.2f);
    for (int i = 0; i < 25; ++i) world.Frame(kDt);
    // 25 steps are 0.5 s, so the normal body reaches about -4.9 m/s and the light one a fifth of
    // that, about -0.98.
    EXPECT_NEAR(a.velocity().y, -9.81f * 25 * kDt, 1e-3);
    EXPECT_NEAR(b.velocity().y, -9.81f * 0.2f * 25 * kDt, 1e-3);

    // A wheel entering mud: no weight, strong drag, set while it moves.
    b.SetGravityScale(0);
    b.SetVelocity({10, 0});
    b.SetDrag(3.5f);
    world.Frame(kDt);
    // Box2D damps by dividing by 1 + dt * drag: 10 / 1.07 is about 9.35 m/s after one step.
    EXPECT_NEAR(b.velocity().x, 10 / (1 + kDt * 3.5f), 1e-4);
    b.SetDrag(0);
    Vector2 kept = b.velocity();
    world.Frame(kDt);
    EXPECT_NEAR(b.velocity().x, kept.x, 1e-5);
    EXPECT_FLOAT_EQ(b.drag(), 0);
    EXPECT_FLOAT_EQ(b.gravityScale(), 0);
}

TEST_F(RigidbodyTest, MassIsTheSettingUnlessTakenFromDensity) {
    GameObject& o = DynamicBox("Crate", {0, 0}, {2, 3});
    auto& body = Body(o);
    EXPECT_FLOAT_EQ(body.mass(), 1);
    o.GetComponent<Collider2D>()->SetDensity(0.5f);
    body.SetUseAutoMass(true);
    // Area 6 times density 0.5 gives 3 kg. Until auto mass was switched on, the size had no say
    // and the mass stayed at 1.
    EXPECT_NEAR(body.mass(), 3, 1e-4);
    // A trigger adds nothing.
    GameObject& sensor = Make("Sensor", {0, 0}, &o.transform());
    sensor.AddComponent<BoxCollider2D>().SetSize({10, 10});
    // The big box joins as a solid collider and becomes a trigger afterwards, so its share of the
    // mass has to be taken off again.
    sensor.GetComponent<Collider2D>()->SetIsTrigger(true);
    EXPECT_NEAR(body.mass(), 3, 1e-4);
    body.AddForce({3, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(body.velocity().x, 1, 1e-4);
}

TEST_F(RigidbodyTest, BodyTypesAndChangingThemAtRunTime) {
    physics.SetGravity({0, -9.81f});
    GameObject& o = DynamicBox("Ball", {0, 0});
    auto& body = Body(o);
    body.SetBodyType(RigidbodyType2D::Kinematic);
    body.SetVelocity({1, 0});
    Step(10);
    // 1 m/s for 10 steps of 0.02 s.
    EXPECT_NEAR(body.position().x, 0.2f, 1e-4);
    EXPECT_NEAR(body.position().y, 0, 1e-5);  // kinematic bodies ignore gravity
    body.AddForce({0, 100}, ForceMode2D::Impulse);
    EXPECT_NEAR(body.velocity().y, 0, 1e-5);  // and pushes

    body.SetBodyType(RigidbodyType2D::Static);
    Step(5);
    EXPECT_NEAR(body.position().x, 0.2f, 1e-4);

    body.SetBodyType(RigidbodyType2D::Dynamic);
    // Box2D gives static and kinematic bodies no mass, so the setting must be put back when the
    // body turns dynamic again.
    EXPECT_FLOAT_EQ(body.mass(), 1);
    Step(10);
    EXPECT_LT(body.position().y, -0.1f);
}

// Pushes its object's body when it wakes, before the body's own Awake has made it.
class KickOnAwake : public Component {
public:
    void Awake() override {
        auto* body = GetComponent<Rigidbody2D>();
        body->AddForce({2, 0}, ForceMode2D::Impulse);
        body->AddTorque(0.25f, ForceMode2D::Impulse);
    }
};

TEST_F(RigidbodyTest, PushesGivenBeforeTheBodyExistsLandWithItsFullMass) {
    GameObject& o = Make("Balloon", {0, 0});
    // Kept inactive while it is put together, so the components wake in one go at SetActive(true).
    // KickOnAwake is added before the Rigidbody2D so that its Awake comes first.
    o.SetActive(false);
    o.AddComponent<KickOnAwake>();
    auto& body = o.AddComponent<Rigidbody2D>();
    body.SetMass(2);
    body.SetAngularDrag(0);
    o.AddComponent<CircleCollider2D>();
    o.SetActive(true);
    Step();
    // Impulse 2 over the set mass of 2 gives 1 m/s; over the default mass of 1 it would be 2. The
    // spin likewise uses the circle's inertia of 0.25, giving 1 rad/s.
    EXPECT_NEAR(body.velocity().x, 1, 1e-4);
    EXPECT_NEAR(body.angularVelocity(), 0.25f / 0.25f * kRadToDeg, 1e-2);
}

TEST_F(RigidbodyTest, RestingBodySleepsAndWakesOnRequest) {
    physics.SetGravity({0, -9.81f});
    Ground("Ground", -5, 5);
    auto& body = Body(DynamicBox("Crate", {0, 0.5f}));
    // A result of -1 would mean the crate never fell asleep, and then the WakeUp below would prove
    // nothing.
    EXPECT_GT(StepUntil([&] { return !body.IsAwake(); }), 0);
    body.WakeUp();
    EXPECT_TRUE(body.IsAwake());
}

}  // namespace
}  // namespace physics_test
