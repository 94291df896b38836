// The truck's pictures as the driving controls change them: accelerating 0.25 s after the gas
// pedal, normal 1 s after a release or the brake, jumping at once and normal about 1 s later. A
// sequence that is still waiting is never cancelled by a later one.
#include "DrivingWorld.h"

namespace driving_test {
namespace {

class Pictures : public DrivingWorld {
protected:
    void SetUp() override {
        NoGravity();
        truck = &AddTruck({}, {}, false);
        Build({{{"name", "Controls"}, {"components", {{{"type", "CarInput"}}}}}});
        controls = world.FindObjectOfType<CarInput>();
        Run(0.35f);  // the controls find the truck after 0.3 s
        ASSERT_EQ(controls->carController.get(), truck);
    }
    CarControllerNew* truck = nullptr;
    CarInput* controls = nullptr;
};

class PedalPictures : public Pictures, public ::testing::WithParamInterface<bool> {};

TEST_P(PedalPictures, GasLetGoWithinAQuarterSecondStillShowsTheAcceleratingPicture) {
    const bool brake = GetParam();
    controls->Gas();
    Run(0.1f);
    brake ? controls->Brake() : controls->ReleaseGasBrake();
    Run(0.1f);
    EXPECT_EQ(Picture(), "normal");
    Run(0.1f);
    EXPECT_EQ(Picture(), "accel") << "0.3 s after the gas pedal";
    Run(0.7f);
    EXPECT_EQ(Picture(), "accel") << "0.9 s after the pedal was let go";
    Run(0.15f);
    EXPECT_EQ(Picture(), "normal");
}

INSTANTIATE_TEST_SUITE_P(ReleaseOrBrake, PedalPictures, ::testing::Bool());

class JumpPictures : public Pictures, public ::testing::WithParamInterface<bool> {};

TEST_P(JumpPictures, JumpPictureAtOnceAndNormalAboutASecondLaterWhetherTheJumpIsMadeOrNot) {
    truck->canJump = GetParam();
    controls->Jump();
    EXPECT_EQ(truck->jumpLock, GetParam());
    EXPECT_EQ(Picture(), "jump");
    Run(0.95f);
    EXPECT_EQ(Picture(), "jump");
    Run(0.15f);
    EXPECT_EQ(Picture(), "normal");
}

INSTANTIATE_TEST_SUITE_P(MadeOrRefused, JumpPictures, ::testing::Bool());

}  // namespace
}  // namespace driving_test
