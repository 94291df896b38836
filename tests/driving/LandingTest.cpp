// Landing: it re-arms the jump, frees the rotation and thumps as loud as the fall was fast; after
// the finish it changes nothing. Heard through the loopback device.
#include "DrivingWorld.h"

namespace driving_test {
namespace {

class Landing : public ListeningWorld {
protected:
    void SetUp() override {
        ListeningWorld::SetUp();
        NoGravity();
        Build({SoundService({{"fallSound", "tone:500:0.3"}})});
        truck = &AddTruck({}, {}, false);
        Step();
        // A plain thump (volume scale 1) to measure the others by.
        SoundManager::instance->PlayFallSound(1);
        plain = Loudness();
    }
    float Loudness() {
        Listen(0.02f);
        const float level = Rms(Listen(0.2f));
        Listen(0.2f);  // let it end before the next
        return level;
    }
    void LandAt(float verticalSpeed) {
        Chassis().SetVelocity({0, verticalSpeed});
        truck->UnlockRotation();
    }
    bool RotationFrozen() { return HasFlag(Chassis().constraints(), RigidbodyConstraints2D::FreezeRotation); }

    CarControllerNew* truck = nullptr;
    float plain = 0;
};

struct ThumpCase {
    float verticalSpeed;
    float intensity;  // 2 * clamp(|v.y| / 50, 0, 1); none at |v.y| <= 2
};
void PrintTo(const ThumpCase& c, std::ostream* os) { *os << "landing at v.y = " << c.verticalSpeed; }

class LandingThump : public Landing, public ::testing::WithParamInterface<ThumpCase> {};

TEST_P(LandingThump, IsAsLoudAsTheFallWasFast) {
    const ThumpCase c = GetParam();
    ASSERT_GT(plain, 0.05f);
    truck->CarJump();
    ASSERT_TRUE(RotationFrozen());
    Listen(0.3f);  // past any jump sound
    LandAt(c.verticalSpeed);
    EXPECT_TRUE(truck->canJump);
    EXPECT_TRUE(truck->isGrounded);
    EXPECT_FALSE(RotationFrozen());
    const float level = Loudness();
    if (c.intensity == 0)
        EXPECT_LT(level, 1e-5f);
    else
        EXPECT_NEAR(level / plain, c.intensity, 0.02f + 0.02f * c.intensity);
}

INSTANTIATE_TEST_SUITE_P(Cases, LandingThump,
                         ::testing::Values(ThumpCase{-2, 0}, ThumpCase{2, 0}, ThumpCase{-1, 0}, ThumpCase{-2.5f, 0.1f},
                                           ThumpCase{-25, 1}, ThumpCase{30, 1.2f}, ThumpCase{-50, 2}, ThumpCase{-80, 2}));

TEST_F(Landing, AfterTheFinishALandingChangesNothing) {
    truck->CarJump();
    truck->isEnabled = false;
    Listen(0.3f);
    LandAt(-60);
    EXPECT_FALSE(truck->canJump);
    EXPECT_FALSE(truck->isGrounded);
    EXPECT_TRUE(RotationFrozen());
    EXPECT_LT(Loudness(), 1e-5f);
    Run(0.55f);
    EXPECT_FALSE(RotationFrozen()) << "the jump's own unlock still frees the rotation";
    EXPECT_FALSE(truck->canJump);
}

}  // namespace
}  // namespace driving_test
