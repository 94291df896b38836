// Every monster truck and kid car, with the tuning its template was made with, climbs the test
// track's hills and goes on over the ramp and off the ledge without flipping. One test per vehicle,
// so they run side by side.
#include "PlayRun.h"

namespace play_test {
namespace {

class EveryVehicle : public ::testing::TestWithParam<Vehicle> {};

TEST_P(EveryVehicle, ClimbsTheHillsAndCrossesTheTrackWithoutFlipping) {
    PlayRun run(Hold("GasPedal", 90), GetParam());
    float worstTilt = 0;
    run.onFrame = [&] { worstTilt = std::max(worstTilt, std::fabs(run.Tilt())); };
    ASSERT_TRUE(run.Play(25, [&] { return run.Position().x > 100; })) << run.game().error();
    EXPECT_GT(run.Position().x, 100) << "still on the hills (x = 30 to 90) after 25 s";
    ASSERT_TRUE(run.Play(60, [&] { return run.Position().x > 250; }));
    EXPECT_GT(run.Position().x, 250) << "stuck after the hills";
    EXPECT_LT(worstTilt, 90.0f) << "flipped";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, EveryVehicle, ::testing::ValuesIn(AllVehicles()),
                         [](const ::testing::TestParamInfo<Vehicle>& info) { return info.param.Name(); });

}  // namespace
}  // namespace play_test
