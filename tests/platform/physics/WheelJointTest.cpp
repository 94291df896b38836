#include <cmath>
#include <optional>

#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

// A 10 kg chassis held upright over one 1 kg wheel resting on the ground.
class WheelJointTest : public PhysicsFixture {
protected:
    GameObject* chassis = nullptr;
    GameObject* wheel = nullptr;
    WheelJoint2D* joint = nullptr;

    void Build(std::optional<JointSuspension2D> suspension) {
        Ground("Ground", -10, 10);
        wheel = &DynamicCircle("Wheel", {0, 0.4f}, 0.4f);
        chassis = &DynamicBox("Chassis", {0, 1.5f}, {2, 0.5f});
        Body(*chassis).SetMass(10);
        Body(*chassis).SetConstraints(RigidbodyConstraints2D::FreezeRotation);
        joint = &chassis->AddComponent<WheelJoint2D>();
        joint->SetConnectedBody(&Body(*wheel));
        joint->SetAnchor({0, -1.1f});
        if (suspension) joint->SetSuspension(*suspension);
    }
};

struct SpringCase {
    const char* name;
    std::optional<JointSuspension2D> suspension;
    float expectedTravel;  // metres the chassis sinks on its spring
};

class WheelSpringTest : public WheelJointTest, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(WheelSpringTest, ChassisSettlesOnItsSpring) {
    Build(GetParam().suspension);
    // The grounded wheel leaves the whole chassis on a spring set for the pair's reduced mass, so it
    // bobs slower than the frequency says; 8 s lets it settle.
    Step(400);
    ASSERT_TRUE(joint->IsConnected());
    EXPECT_NEAR(std::fabs(joint->jointTranslation()), GetParam().expectedTravel, 0.1f * GetParam().expectedTravel + 0.01f);
    EXPECT_NEAR(Body(*chassis).velocity().y, 0, 0.01f);
    // The wheel stays on the ground and carries the chassis.
    EXPECT_NEAR(wheel->transform().position().y, 0.4f, 0.02f);
}

// Box2D's stiffness from a frequency: k = m (2 pi f)^2 with m the pair's reduced mass (10 * 1 / 11).
constexpr float Travel(float frequency) {
    float omega = 2 * 3.14159265f * frequency;
    return 10 * 9.81f / (10.0f / 11.0f * omega * omega);
}

INSTANTIATE_TEST_SUITE_P(
    All, WheelSpringTest,
    ::testing::Values(SpringCase{"Default", std::nullopt, Travel(2)},
                      SpringCase{"Stiff", JointSuspension2D{0.7f, 4, 90}, Travel(4)},
                      SpringCase{"Rigid", JointSuspension2D{0.7f, 0, 90}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelJointTest, MotorDrivesTheWheelOnlyWhileSwitchedOn) {
    physics.SetGravity({0, 0});
    Build(std::nullopt);
    // Up in the air, clear of the ground's friction.
    wheel->transform().SetPosition({0, 2.4f});
    chassis->transform().SetPosition({0, 3.5f});
    Body(*wheel).SetAngularDrag(0);
    joint->SetMotor({-360, 1000});
    joint->SetUseMotor(true);
    joint->SetUseMotor(false);  // switched off before the first step, as the truck does on its first frame
    Step(10);
    EXPECT_NEAR(Body(*wheel).angularVelocity(), 0, 1e-3);
    EXPECT_NEAR(joint->jointSpeed(), 0, 1e-3);

    joint->SetUseMotor(true);
    Step(10);
    EXPECT_NEAR(joint->jointSpeed(), -360, 1);
    EXPECT_NEAR(Body(*wheel).angularVelocity(), -360, 1);

    joint->SetUseMotor(false);
    Step(10);
    EXPECT_NEAR(Body(*wheel).angularVelocity(), -360, 1);  // a free wheel keeps turning
    EXPECT_FALSE(joint->useMotor());
}

TEST_F(WheelJointTest, LosingTheWheelBodyLeavesTheJointUnmadeWithoutPinningTheChassis) {
    physics.SetGravity({0, 0});
    Build(std::nullopt);
    Step();
    ASSERT_EQ(physics.jointCount(), 1);
    world.Destroy(*wheel);
    Step();
    EXPECT_EQ(physics.jointCount(), 0);
    EXPECT_FALSE(joint->IsConnected());
    Body(*chassis).SetVelocity({1, 0});
    Step(5);
    EXPECT_NEAR(Body(*chassis).velocity().x, 1, 1e-3);
}

}  // namespace
}  // namespace physics_test
