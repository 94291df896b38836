// The self-driving truck: full gas on every step, counted as on the ground even in the air, and
// deaf to the pedals. It floats without gravity here, so its wheels' spin is all the controller's.
#include "DrivingWorld.h"

namespace driving_test {
namespace {

class SelfDriving : public DrivingWorld {
protected:
    void SetUp() override {
        NoGravity();
        truck = &AddTruck<CarControllerAI>();
    }
    void SetVelocity(Vector2 v) {
        for (Rigidbody2D* body : {&Chassis(), &Front(), &Back()}) body->SetVelocity(v);
    }
    CarControllerAI* truck = nullptr;
};

TEST_F(SelfDriving, DrivesInTheAirFromItsFirstStep) {
    Step();  // wakes, starts, and the bodies join the simulation
    EXPECT_TRUE(truck->isGrounded);
    EXPECT_EQ(truck->previousDirection, 1);
    EXPECT_EQ(truck->accelerationSpeed, 0.1f) << "the first step starts from baseAcceleration";
    float expected = 0.1f;
    for (int step = 0; step < 5; ++step) {
        truck->isGrounded = false;  // as the jump leaves it
        expected = Mathf::Lerp(expected, 1.0f, kStep);
        ExpectImpulse(StepSpin(), -expected);
        EXPECT_TRUE(truck->isGrounded);
    }
}

TEST_F(SelfDriving, BrakeAndReleaseOnlyFlipTheSpeedsSignUntilTheNextStep) {
    Step();
    SetVelocity({1, 0});
    truck->Brake();
    world.Frame(0.005f);  // a frame without a physics step
    EXPECT_NEAR(truck->speed, -1, 1e-4f);
    const float expected = Mathf::Lerp(truck->accelerationSpeed, 1.0f, kStep);
    ExpectImpulse(StepSpin(), -expected);  // still full gas
    EXPECT_EQ(truck->HoriTemp, 1.0f);
    EXPECT_GT(truck->speed, 0);
    truck->GasBrakeRelease();
    ExpectImpulse(StepSpin(), -Mathf::Lerp(expected, 1.0f, kStep));
}

TEST_F(SelfDriving, AtTopSpeedItCoastsWhileTheImpulseKeepsGrowing) {
    Step();
    SetVelocity({5.5f, 0});
    float expected = truck->accelerationSpeed;
    for (int step = 0; step < 20; ++step) {
        expected = Mathf::Lerp(expected, 1.0f, kStep);
        ExpectImpulse(StepSpin(), 0);
    }
    SetVelocity({3, 0});
    ExpectImpulse(StepSpin(), -Mathf::Lerp(expected, 1.0f, kStep));
}

}  // namespace
}  // namespace driving_test
