// The engine pitch follows the faster wheel: target = clamp(max spin / 1000, minP 1, maxP 2.4),
// approached by Lerp(pitch, target, dt * 5) on every physics step.
#include "DrivingWorld.h"

namespace driving_test {
namespace {

struct PitchCase {
    float backSpin, frontSpin;
    float startPitch;
    float target;
};
void PrintTo(const PitchCase& c, std::ostream* os) {
    *os << "spins " << c.backSpin << " / " << c.frontSpin << " from pitch " << c.startPitch;
}

class EnginePitch : public DrivingWorld, public ::testing::WithParamInterface<PitchCase> {
protected:
    void SetUp() override {
        NoGravity();
        truck = &AddTruck();
        Step();
        // Gas in the air: no impulse and no slow-down, so the wheels keep the spin the test gives them.
        truck->Acceleration();
        truck->isGrounded = false;
    }
    AudioSource& Engine() { return *world.Find("Body")->GetComponent<AudioSource>(); }
    CarControllerNew* truck = nullptr;
};

TEST_P(EnginePitch, MovesTowardTheFasterWheel) {
    const PitchCase c = GetParam();
    Back().SetAngularVelocity(c.backSpin);
    Front().SetAngularVelocity(c.frontSpin);
    Engine().SetPitch(c.startPitch);
    Step();
    EXPECT_NEAR(Engine().pitch(), c.startPitch + (c.target - c.startPitch) * kStep * 5, 1e-4f);
    Step(150);
    EXPECT_NEAR(Engine().pitch(), c.target, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnginePitch,
                         ::testing::Values(PitchCase{1500, -1800, 1, 1.8f},  // the faster wheel, either way round
                                           PitchCase{-600, 300, 1.5f, 1},   // below minP
                                           PitchCase{0, 0, 2, 1},
                                           PitchCase{5000, 0, 1, 2.4f}));  // above maxP

}  // namespace
}  // namespace driving_test
