// Whole runs on the test track with the first truck, driven by scripts through the on-screen
// pedals and jump button as a child would.
#include "PlayRun.h"

namespace play_test {
namespace {

TEST(DrivingRun, GasHeldForTwentySecondsTakesTheTruckFarWithoutFlipping) {
    PlayRun run(Hold("GasPedal", 20));
    float worstTilt = 0;
    // Set before the first Play, so the settling half second counts too; the absolute value
    // catches a tip either way.
    run.onFrame = [&] { worstTilt = std::max(worstTilt, std::fabs(run.Tilt())); };
    ASSERT_TRUE(run.Play(0.5));
    const float start = run.Position().x;
    ASSERT_TRUE(run.Play(19.5)) << run.game().error();
    EXPECT_GT(run.Position().x, start + 80) << "over the hills and beyond";
    EXPECT_LT(worstTilt, 90.0f) << "the truck flipped";
    EXPECT_GT(run.Position().y, 0.0f);
}

TEST(DrivingRun, BrakeHeldFromRestDrivesBackward) {
    PlayRun run(Hold("BrakePedal", 6));
    ASSERT_TRUE(run.Play(0.5));
    const float start = run.Position().x;
    // Speed is signed, so the minimum keeps the fastest reverse seen; starting at 0, it stays
    // there if the truck only rolls forward.
    float slowest = 0;
    run.onFrame = [&] { slowest = std::min(slowest, run.Truck().speed); };
    ASSERT_TRUE(run.Play(6)) << run.game().error();
    EXPECT_LT(run.Position().x, start - 3);
    EXPECT_LT(run.Chassis().velocity().x, 0.0f);
    EXPECT_LT(slowest, -0.5f) << "the signed speed shows reversing";
}

// The jump is tapped at the moment a first, gas-only run reached the ramp; both runs are the same
// frame for frame until then.
TEST(DrivingRun, JumpTappedOnTheRampFliesHigherAndLands) {
    // Declared outside the block because only these two results pass to the second run; the first
    // PlayRun is destroyed before the next is made.
    double onRamp = 0;
    float highestWithout = 0;
    {
        PlayRun run(Hold("GasPedal", 40));
        ASSERT_TRUE(run.Play(40, [&] { return run.Position().x >= 114; }));
        onRamp = Time::unscaledTime();
        ASSERT_LT(run.Position().x, 118) << "the ramp rises from x = 110 to 120";
        ASSERT_TRUE(run.Truck().isGrounded);
        // Measures from the ramp onward, the same stretch the jump is later judged on.
        run.onFrame = [&] { highestWithout = std::max(highestWithout, run.Position().y); };
        ASSERT_TRUE(run.Play(3));
    }
    json script = Hold("GasPedal", 40);
    script.push_back({{"at", onRamp}, {"tap", "ui:JumpButton"}});
    PlayRun run(script);
    // Stops 0.01 s short of the tap to see canJump still true; the next 0.05 s carries the run
    // past it.
    ASSERT_TRUE(run.Play(onRamp - 0.01));
    ASSERT_TRUE(run.Truck().canJump);
    ASSERT_TRUE(run.Play(0.05));
    EXPECT_FALSE(run.Truck().canJump) << "jumped";
    EXPECT_GT(run.Chassis().velocity().y, 3.0f);

    float highest = 0, worstTilt = 0;
    double airborne = 0;
    run.onFrame = [&] {
        highest = std::max(highest, run.Position().y);
        worstTilt = std::max(worstTilt, std::fabs(run.Tilt()));
        // Adds one frame's time for each frame off the ground, so separate hops are summed.
        if (!run.Truck().isGrounded) airborne += Game::FixedFrameTime();
    };
    // Ends early once canJump returns, which serves as the sign of landing. This relies on the
    // check above that it had gone false; otherwise the wait would end at once.
    ASSERT_TRUE(run.Play(4, [&] { return run.Truck().canJump; })) << run.game().error();
    EXPECT_TRUE(run.Truck().canJump) << "landed within 4 s";
    EXPECT_TRUE(run.Truck().isGrounded);
    EXPECT_GT(airborne, 0.5);
    EXPECT_GT(highest, highestWithout + 1) << "the jump took it higher than the ramp alone";
    // The hook is still in place, so a truck that tips over after touching down also shows in
    // worstTilt.
    ASSERT_TRUE(run.Play(2));
    EXPECT_LT(worstTilt, 90.0f) << "the truck flipped";
}

}  // namespace
}  // namespace play_test
