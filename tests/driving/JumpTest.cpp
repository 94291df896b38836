// Jumping: the push, the frozen rotation and its release, and when a jump is refused, from the jump
// button and from the "Jump" key. The chassis floats without gravity, so each jump adds exactly
// jumpForce / mass to its upward speed and the number of jumps can be read off it.
#include "DrivingWorld.h"

namespace driving_test {
namespace {

class Jump : public DrivingWorld {
protected:
    void SetUp() override {
        NoGravity();
        truck = &AddTruck({}, {}, false);
    }
    int Jumps() { return static_cast<int>(std::lround(Chassis().velocity().y / (truck->jumpForce / Chassis().mass()))); }
    bool RotationFrozen() { return HasFlag(Chassis().constraints(), RigidbodyConstraints2D::FreezeRotation); }
    CarControllerNew* truck = nullptr;
};

TEST_F(Jump, PushesStraightUpInMidAirAndFreezesRotationForHalfASecond) {
    Step();
    Chassis().transform().SetRotation(30);
    Step();
    ASSERT_FALSE(truck->isGrounded) << "never touched ground: one jump is still allowed";
    const Vector2 before = Chassis().velocity();
    truck->CarJump();
    EXPECT_NEAR(Chassis().velocity().y - before.y, 5, 1e-4f);
    EXPECT_NEAR(Chassis().velocity().x - before.x, 0, 1e-4f) << "straight up whatever the tilt";
    EXPECT_TRUE(RotationFrozen());
    EXPECT_FALSE(truck->canJump);
    EXPECT_TRUE(truck->jumpLock);
    truck->CarJump();
    EXPECT_EQ(Jumps(), 1);

    Run(0.45f);
    EXPECT_TRUE(RotationFrozen());
    EXPECT_TRUE(truck->jumpLock);
    Run(0.1f);
    EXPECT_FALSE(RotationFrozen()) << "freed 0.5 s after the jump without a landing";
    EXPECT_FALSE(truck->jumpLock);
    truck->CarJump();
    EXPECT_EQ(Jumps(), 1) << "only a landing re-arms the jump";
    truck->UnlockRotation();
    truck->CarJump();
    EXPECT_EQ(Jumps(), 2);
}

TEST_F(Jump, ButtonJumpsAreRefusedBeforeTheLandingAndWithinHalfASecondButHaveNoCooldown) {
    Build({{{"name", "Controls"}, {"components", {{{"type", "CarInput"}}}}}});
    auto& controls = *world.FindObjectOfType<CarInput>();
    Run(0.35f);
    ASSERT_EQ(controls.carController.get(), truck);

    controls.Jump();
    EXPECT_EQ(Jumps(), 1);
    Run(0.1f);
    controls.Jump();
    EXPECT_EQ(Jumps(), 1) << "not landed yet";
    Run(0.1f);
    truck->UnlockRotation();
    EXPECT_FALSE(RotationFrozen()) << "the landing frees the rotation at once";
    Run(0.1f);
    controls.Jump();
    EXPECT_EQ(Jumps(), 1) << "landed, but within 0.5 s of the last jump";
    Run(0.25f);
    controls.Jump();
    EXPECT_EQ(Jumps(), 2) << "0.55 s after the first: the button has no one-second cooldown";
}

TEST_F(Jump, HeldJumpKeyTriesOncePerSecondFromOneSecondAfterCreation) {
    keys.Press(KeyCode::Space);
    std::vector<int> jumpSteps;
    for (int step = 1; step <= 140; ++step) {
        Step();
        if (!truck->canJump) {
            jumpSteps.push_back(step);
            truck->UnlockRotation();  // landed at once
        }
    }
    ASSERT_EQ(jumpSteps.size(), 2u);
    EXPECT_NEAR(jumpSteps[0], 50, 1);  // 1 s of 0.02 s steps
    EXPECT_NEAR(jumpSteps[1] - jumpSteps[0], 50, 1);
}

TEST_F(Jump, KeyCooldownRestartsEvenWhenTheJumpIsRefused) {
    keys.Press(KeyCode::Space);
    Step(52);
    ASSERT_EQ(Jumps(), 1);
    Step(50);  // the second attempt comes while still in the air, and is refused
    EXPECT_EQ(Jumps(), 1);
    truck->UnlockRotation();
    Step(40);
    EXPECT_EQ(Jumps(), 1) << "the refused attempt restarted the cooldown";
    Step(15);
    EXPECT_EQ(Jumps(), 2);
}

}  // namespace
}  // namespace driving_test
