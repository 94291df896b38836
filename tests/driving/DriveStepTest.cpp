// The player's drive step: which pedal acts, how large the wheel impulse is and when none is given.
// The truck floats without gravity, so every change of a wheel's spin is the controller's doing.
#include "DrivingWorld.h"
#include "platform/physics/WheelJoint2D.h"

namespace driving_test {
namespace {

// There is no ground in this world for the sensor to touch, so SetUp marks the truck as grounded
// by hand, after the first step has readied it. Tests then choose a pedal and measure what a
// single step adds to the wheels' spin.
class DriveStep : public DrivingWorld {
protected:
    void SetUp() override {
        NoGravity();
        truck = &AddTruck();
        Step();  // first frame: the truck starts and its bodies join the simulation
        truck->isGrounded = true;
    }
    // Keeps the wheels clear of the spin limit before a step that is measured.
    void StopWheels() {
        Front().SetAngularVelocity(0);
        Back().SetAngularVelocity(0);
    }
    void SetVelocity(Vector2 v) {
        // Chassis and wheels get the same velocity, so the joints do not pull the parts against
        // each other during the measured step.
        for (Rigidbody2D* body : {&Chassis(), &Front(), &Back()}) body->SetVelocity(v);
    }
    // Owned by the world, and set anew for each test by SetUp.
    CarControllerNew* truck = nullptr;
};

TEST_F(DriveStep, FirstFrameReadiesTheTruck) {
    for (WheelJoint2D* joint : world.Find("Body")->GetComponents<WheelJoint2D>())
        EXPECT_FALSE(joint->useMotor()) << "the template's motors are switched off: impulses drive the wheels";
    // The template's starting accelerationSpeed, kept as the value that later resets return to.
    EXPECT_EQ(truck->baseAcceleration, 0.1f);
    EXPECT_EQ(truck->backMaxSpeed, -2.0f) << "negated once";
    EXPECT_NEAR(Chassis().centerOfMass().y, -0.3f, 1e-5f) << "at the marker";
    Step(10);
    EXPECT_EQ(truck->backMaxSpeed, -2.0f);
}

TEST_F(DriveStep, GasStartsFromBaseAccelerationAndGrowsTowardTheMaximum) {
    truck->Acceleration();
    ExpectImpulse(StepSpin(), -0.1f);  // clockwise: rolls toward +x
    EXPECT_EQ(truck->previousDirection, 1);
    float expected = 0.1f;
    for (int step = 0; step < 5; ++step) {
        // Each step closes the fraction kStep of the gap to maxAccelerationSpeed 1, so the second
        // impulse is 0.1 + 0.9 * kStep. Growth comes before the impulse: the speed read after the
        // loop equals the last impulse given, not one already grown for the next step.
        expected = Mathf::Lerp(expected, 1.0f, kStep);
        ExpectImpulse(StepSpin(), -expected);
    }
    EXPECT_FLOAT_EQ(truck->accelerationSpeed, expected);
}

TEST_F(DriveStep, EveryChangeOfDirectionStartsAgainFromBaseAcceleration) {
    truck->Acceleration();
    Step(20);
    // Makes sure the speed has clearly left 0.1, or the reset checked below would prove nothing.
    ASSERT_GT(truck->accelerationSpeed, 0.2f);
    StopWheels();
    truck->Brake();
    ExpectImpulse(StepSpin(), 0.1f);  // the same impulse brakes, then drives backward
    EXPECT_EQ(truck->accelerationSpeed, 0.1f);
    EXPECT_EQ(truck->previousDirection, -1);
    Step(20);
    StopWheels();
    truck->Acceleration();
    ExpectImpulse(StepSpin(), -0.1f);
    EXPECT_EQ(truck->accelerationSpeed, 0.1f);
}

TEST_F(DriveStep, ReleaseSlowsTheWheelsEvenInTheAirAndTheSamePedalGoesOnFromThere) {
    truck->Acceleration();
    Step(30);
    const float grown = truck->accelerationSpeed;
    const float front = Front().angularVelocity(), back = Back().angularVelocity();
    ASSERT_LT(front, -500.0f);
    truck->GasBrakeRelease();
    // Off the ground no impulse is given, so whatever changes the spin in this step is the release
    // itself.
    truck->isGrounded = false;
    Step();
    EXPECT_NEAR(Front().angularVelocity(), front * (1 - kStep * 2), 0.05f);
    EXPECT_NEAR(Back().angularVelocity(), back * (1 - kStep * 2), 0.05f);
    // The speed sinks toward the base value at the same doubled rate at which the wheels slow,
    // rather than dropping to it at once.
    const float sunk = Mathf::Lerp(grown, 0.1f, kStep * 2);
    EXPECT_FLOAT_EQ(truck->accelerationSpeed, sunk) << "no growth while no pedal acts";
    EXPECT_EQ(truck->previousDirection, 1);

    truck->isGrounded = true;
    StopWheels();
    truck->Acceleration();
    // Because the direction is still 1, the same pedal is no change of direction: growth resumes
    // from the sunk value, not from 0.1.
    ExpectImpulse(StepSpin(), -Mathf::Lerp(sunk, 1.0f, kStep));
}

// Spins are signed, in degrees per second, with negative rolling toward +x; impulse says whether
// gas should act.
struct SpinLimitCase {
    bool grounded;
    float frontSpin, backSpin;
    bool impulse;
};
// googletest finds this by argument-dependent lookup and uses it to describe a failing case in
// words.
void PrintTo(const SpinLimitCase& c, std::ostream* os) {
    *os << (c.grounded ? "grounded" : "in the air") << ", spins " << c.frontSpin << " / " << c.backSpin;
}

class DriveLimits : public DriveStep, public ::testing::WithParamInterface<SpinLimitCase> {};

TEST_P(DriveLimits, NoImpulseInTheAirOrWithAWheelAtTwoThousandDegreesPerSecond) {
    const SpinLimitCase c = GetParam();
    truck->isGrounded = c.grounded;
    Front().SetAngularVelocity(c.frontSpin);
    Back().SetAngularVelocity(c.backSpin);
    // Confirms that the physics kept the spin just set, since a cap there would quietly turn a
    // limit case into an ordinary one.
    ASSERT_GE(std::fabs(Front().angularVelocity()), std::fabs(c.frontSpin) - 1e-3f);
    truck->Acceleration();
    ExpectImpulse(StepSpin(), c.impulse ? -0.1f : 0.0f);
    // These are magnitudes taken before the impulse: in the 1999 case the step changes both spins,
    // yet the recorded values still match the ones set. They are also refreshed when no impulse is
    // given.
    EXPECT_NEAR(truck->angVelFront, std::fabs(c.frontSpin), 0.01f);
    EXPECT_NEAR(truck->angVelBack, std::fabs(c.backSpin), 0.01f);
}

// One wheel at the limit is enough to withhold the impulse from both, whichever way it spins; the
// last case stays just under it on both wheels.
INSTANTIATE_TEST_SUITE_P(Cases, DriveLimits,
                         ::testing::Values(SpinLimitCase{false, 0, 0, false},       // in the air
                                           SpinLimitCase{true, -2000.5f, 0, false},  // front at the limit
                                           SpinLimitCase{true, 0, 2000.5f, false},   // back, spinning the other way
                                           SpinLimitCase{true, -1999, 1999, true}));

struct SpeedCase {
    Vector2 velocity;
    bool gas;  // else brake
    bool impulse;
};
void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << (c.gas ? "gas" : "brake") << " at v = (" << c.velocity.x << ", " << c.velocity.y << ")";
}

class SpeedMeasure : public DriveStep, public ::testing::WithParamInterface<SpeedCase> {};

// vx = v.x + |v.y| is held against maxSpeed 5 and backMaxSpeed -2: climbing or falling reaches the
// forward limit sooner and the reverse one later.
TEST_P(SpeedMeasure, LimitsCompareForwardPlusVerticalSpeed) {
    const SpeedCase c = GetParam();
    SetVelocity(c.velocity);
    c.gas ? truck->Acceleration() : truck->Brake();
    // Gas turns the wheels clockwise, which is negative, and brake the other way; both start from
    // the base value 0.1.
    const float impulse = c.impulse ? (c.gas ? -0.1f : 0.1f) : 0.0f;
    ExpectImpulse(StepSpin(), impulse);
    EXPECT_NEAR(truck->vx, c.velocity.x + std::fabs(c.velocity.y), 1e-4f);
}

// Gas: 3 + 1.5 = 4.5 is under 5 and drives, 3 + 2.5 = 5.5 does not, whether rising or falling, and
// exactly 5 is already too fast. Brake: -1.9 drives and -2.5 does not, but -2.5 + 1 = -1.5 is back
// within the limit.
INSTANTIATE_TEST_SUITE_P(Cases, SpeedMeasure,
                         ::testing::Values(SpeedCase{{3, 1.5f}, true, true}, SpeedCase{{3, -2.5f}, true, false},
                                           SpeedCase{{3, 2.5f}, true, false}, SpeedCase{{5, 0}, true, false},
                                           SpeedCase{{-1.9f, 0}, false, true}, SpeedCase{{-2.5f, 0}, false, false},
                                           SpeedCase{{-2.5f, 1}, false, true}));

TEST_F(DriveStep, KeyboardIntentLastsOneStepPastTheKeyAndBeatsTheBrakePedal) {
    // The template sets isMobile, so it is cleared here to let the held keys drive the truck; no
    // pedal method is called until the brake at the end.
    truck->isMobile = false;
    keys.Press(KeyCode::Right);
    ExpectImpulse(StepSpin(), -0.1f);
    EXPECT_EQ(truck->HoriTemp, 1.0f) << "the axis is copied at the end of the step";
    keys.Release(KeyCode::Right);
    ExpectImpulse(StepSpin(), -Mathf::Lerp(0.1f, 1.0f, kStep));  // still driving on the copied intent
    EXPECT_EQ(truck->HoriTemp, 0.0f);
    const float front = Front().angularVelocity();
    // Both the axis and its copy are now zero, so this step slows the wheels as a released pedal
    // does.
    Step();
    EXPECT_NEAR(Front().angularVelocity(), front * (1 - kStep * 2), 0.01f) << "released at last";

    keys.Press(KeyCode::Right);
    // Lets the key take hold before the brake is pressed, so the measured step sees both requests
    // at once.
    Step();
    truck->Brake();
    const auto spin = StepSpin();
    EXPECT_LT(spin.first, 0.0f) << "gas is tested first";
    EXPECT_EQ(truck->previousDirection, 1);
}

}  // namespace
}  // namespace driving_test
