// The props: the celebration's balloons under a finger, the beach ball, the umbrella, obstacles and
// lanterns against the truck.
#include "LevelPlay.h"
#include "level/Baloon.h"
#include "level/LanternParticles.h"
#include "level/Obstacle.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/ConstantForce2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/ui/RectTransform.h"

namespace level_test {
namespace {

// The finish line lets the balloons go; here they go at once, from where the finish puts them.
std::vector<GameObject*> LetTheBalloonsGo(LevelPlay& level) {
    GameObject* group = level.world.Find("LevelUI")->transform().Find("Balloons") ? &level.world.Find("LevelUI")->transform().Find("Balloons")->gameObject() : nullptr;
    EXPECT_NE(group, nullptr);
    // The place is set before the group is switched on, so the balloons begin their flight from
    // there.
    group->transform().SetPosition({0, 0, 0});
    group->SetActive(true);
    std::vector<GameObject*> balloons;
    for (Transform* child : group->transform().children()) balloons.push_back(&child->gameObject());
    return balloons;
}
Vector2 OnScreen(GameObject& o) { return o.GetComponent<RectTransform>()->ScreenCentre(); }
size_t Left(const std::vector<GameObject*>& balloons, LevelPlay& level) {
    size_t n = 0;
    // Walks the world's objects and not the given list, because a popped balloon may be gone and
    // its pointer in the list no longer valid. Each match adds one.
    for (const auto& o : level.world.objects()) n += o->CompareTag("Baloon") && o->activeInHierarchy();
    (void)balloons;
    return n;
}

TEST(BaloonTest, BalloonsFloatUpSpinningAndAFingerPopsThoseItTouches) {
    // Starting with 4 coins tells an untouched total from one that was set back to zero, and from
    // one that grew with a pop.
    LevelPlay level(ShortLevel(), "Test3", {}, [] { PlayerPrefs::SetInt("CoinCount", 4); });
    level.Seconds(0.2);
    auto balloons = LetTheBalloonsGo(level);
    ASSERT_EQ(balloons.size(), 12u);
    std::vector<float> startY;
    for (GameObject* b : balloons) startY.push_back(OnScreen(*b).y);
    level.Frames(2);
    // The sign is dropped because a balloon may spin either way.
    for (GameObject* b : balloons) EXPECT_GE(std::fabs(b->GetComponent<Rigidbody2D>()->angularVelocity()), 15) << "each one spins";
    level.Seconds(3.5);
    for (size_t i = 0; i < balloons.size(); ++i) {
        auto* body = balloons[i]->GetComponent<Rigidbody2D>();
        EXPECT_GT(OnScreen(*balloons[i]).y, startY[i] + 150) << i;
        // A negative gravity scale makes gravity lift the balloon; each must lie between -2 and
        // -0.75, with an added upward force between 4 and 6.
        EXPECT_LE(body->gravityScale(), -0.75f);
        EXPECT_GE(body->gravityScale(), -2.0f);
        EXPECT_GE(balloons[i]->GetComponent<ConstantForce2D>()->force.y, 4.0f);
        EXPECT_LE(balloons[i]->GetComponent<ConstantForce2D>()->force.y, 6.0f);
    }

    // A finger where no balloon is pops nothing.
    const int before = level.frame();
    // Screen heights grow upwards here, so on the 720 high screen this is a point near the top
    // edge, halfway across.
    level.Press({640, 700});
    level.Frames(3);
    level.Release({640, 700});
    level.Frames(3);
    EXPECT_EQ(Left(balloons, level), 12u);
    EXPECT_FALSE(level.HeardSince(kBaloon, before));

    // Held down on one, it pops it; slid onto another, that one too. No coins for balloons.
    GameObject* first = balloons[2];
    GameObject* second = balloons[5];
    const int pressed = level.frame();
    level.Press(OnScreen(*first));
    // Six frames, 0.1 s, hold the whole 0.08 s tone, so the loudness measured below stands for one
    // complete pop.
    level.Frames(6);
    EXPECT_EQ(Left(balloons, level), 11u);
    EXPECT_TRUE(level.HeardSince(kBaloon, pressed));
    const float onePop = level.Heard(kBaloon, pressed);
    level.Frames(10);
    // Read just before the move, because the balloons have kept rising during the ten frames.
    Vector2 target = OnScreen(*second);
    level.Move(target);
    level.Frames(2);
    EXPECT_EQ(Left(balloons, level), 10u);
    level.Release(target);
    level.Frames(2);
    EXPECT_EQ(level.Bones().coinsCollected, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CoinCount"), 4);

    // Two balloons one over the other pop together, each with its pop.
    GameObject* a = balloons[8];
    GameObject* b = balloons[9];
    // Both now share one position, so a single finger must reach the covered balloon as well as
    // the one on top.
    b->transform().SetPosition(a->transform().position());
    level.Frames(1);
    const int stacked = level.frame();
    level.Press(OnScreen(*a));
    level.Frames(6);
    EXPECT_EQ(Left(balloons, level), 8u);
    // Two equal tones that start together add up to twice the amplitude, so the stretch measures
    // about twice onePop. Dividing by a pop measured in the same run keeps the playback volume out
    // of the check.
    EXPECT_NEAR(level.Heard(kBaloon, stacked) / onePop, 2.0f, 0.3f);
}

// On a phone the first finger holds the gas: balloons that rise over it stay, and the other hand
// pops them; on a computer the mouse pops them.
TEST(BaloonTest, EveryFingerThatHoldsNoControlPopsBalloonsAndTheFingerOnThePedalPopsNone) {
    LevelPlay level(ShortLevel());
    level.DriveToTheFinish();  // the gas still held, by its finger
    const Vector2 gas = level.world.Find("GasPedal")->GetComponent<RectTransform>()->ScreenCentre();
    ASSERT_TRUE(level.Until([&] { return level.Shown("Balloons"); }, 6));
    int overThePedal = 0;  // frames in which a balloon lay under the held finger
    level.afterFrame = [&] {
        for (GameObject* hit : UI::RaycastAll(gas)) overThePedal += hit->CompareTag("Baloon");
    };
    level.Seconds(4);
    level.afterFrame = {};
    EXPECT_GT(overThePedal, 0) << "a balloon rose over the held pedal";
    EXPECT_EQ(level.Bones().baloonsPopped(), 0) << "the finger on the pedal popped nothing";

    // A second finger, down where the game is and slid across the screen, pops what it meets.
    std::vector<GameObject*> balloons;
    for (const auto& o : level.world.objects())
        if (o->CompareTag("Baloon") && o->activeInHierarchy() && OnScreen(*o).y > 0 && OnScreen(*o).y < 700) balloons.push_back(o.get());
    ASSERT_FALSE(balloons.empty()) << "balloons still on the screen";
    const Vector2 onOne = OnScreen(*balloons.front());
    const int before = level.frame();
    level.Next([onOne](InputState& s) { s.FingerDown(11, onOne); });
    level.Frames(6);
    EXPECT_GE(level.Bones().baloonsPopped(), 1);
    EXPECT_TRUE(level.HeardSince(kBaloon, before));
    level.Next([onOne](InputState& s) { s.FingerUp(11, onOne); });
    level.Frames(2);

    // The mouse pops them too when no finger is down.
    level.Next([gas](InputState& s) { s.FingerUp(3, gas); });
    level.Frames(2);
    balloons.clear();
    for (const auto& o : level.world.objects())
        if (o->CompareTag("Baloon") && o->activeInHierarchy() && !o->destroyPending() && OnScreen(*o).y > 0 && OnScreen(*o).y < 700)
            balloons.push_back(o.get());
    ASSERT_FALSE(balloons.empty());
    const int popped = level.Bones().baloonsPopped();
    const Vector2 under = OnScreen(*balloons.front());
    level.Next([under](InputState& s) { s.MouseButtonDown(0, under); });
    level.Frames(2);
    EXPECT_GT(level.Bones().baloonsPopped(), popped);
    EXPECT_EQ(level.Bones().coinsCollected, 0) << "no coins for balloons";
}

TEST(BeachBallTest, TheTruckKicksItUpAndAwayThroughTheTrackAndItIsGoneThreeSecondsLater) {
    LevelPlay level(ShortLevel({{"props", {{{"type", "BeachBall"}, {"x", 5}}}}}));
    GameObject* ball = &level.world.Find("BeachBall")->transform().Find("Ball")->gameObject();
    auto* body = ball->GetComponent<Rigidbody2D>();
    // Until the truck touches it, the ball is kinematic and gravity does not move it.
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Kinematic);
    level.Seconds(0.5);
    level.HoldGas();
    ASSERT_TRUE(level.Until([&] { return body->bodyType() == RigidbodyType2D::Dynamic; }, 5));
    const int kicked = level.frame();
    // As a trigger the ball is no longer held up by the track.
    EXPECT_TRUE(ball->GetComponent<PolygonCollider2D>()->isTrigger());
    // The Ref turns false once the ball is destroyed, whereas the plain pointer would dangle, so
    // from here on the ball is reached through the Ref alone.
    Ref<GameObject> still = ball->ref();
    // Half of the three seconds: the ball must still exist and already be below the track.
    level.Seconds(1.5);
    ASSERT_TRUE(still);
    EXPECT_LT(still->transform().position().y, -1) << "it drops through the track";
    ASSERT_TRUE(level.Until([&] { return !still; }, 2));
    // Until stops after the frame in which its condition came true, so the difference counts
    // frames from kick to removal. The tolerance of 0.05 s is three frames.
    EXPECT_NEAR((level.frame() - kicked) * LevelPlay::kFrame, 3.0, 0.05);
}

TEST(BeachUmbrellaTest, EachWheelThatRollsOverItBouncesUp) {
    LevelPlay level(ShortLevel({{"props", {{{"type", "BeachUmbrella"}, {"x", 6}}}}}));
    Rigidbody2D* front = level.world.Find("FrontWheel")->GetComponent<Rigidbody2D>();
    Rigidbody2D* back = level.world.Find("BackWheel")->GetComponent<Rigidbody2D>();
    float frontUp = 0, backUp = 0;
    int frontAt = 0, backAt = 0;
    // Looks at the wheels after each frame, because a bounce is short and would be missed by a
    // check at the end. The peaks start at 0, so only upward speeds count, and the frame of each
    // new peak is kept with it.
    level.afterFrame = [&] {
        if (front->velocity().y > frontUp) frontUp = front->velocity().y, frontAt = level.frame();
        if (back->velocity().y > backUp) backUp = back->velocity().y, backAt = level.frame();
    };
    level.Seconds(0.5);
    level.HoldGas();
    level.Seconds(5);
    EXPECT_GT(frontUp, 8) << "the front wheel bounced";
    EXPECT_GT(backUp, 8) << "the back wheel bounced";
    // The front wheel reaches the umbrella first, so its peak must come in an earlier frame; this
    // also shows that each wheel got its own bounce.
    EXPECT_LT(frontAt, backAt);
}

TEST(ObstacleTest, TheFirstBumpSoundsAndLaterOnesAreSilent) {
    LevelPlay level(ShortLevel({{"props", {{{"type", "HayBale"}, {"x", 6}}}}}));
    auto* obstacle = level.world.FindObjectOfType<Obstacle>();
    level.Seconds(0.5);
    level.HoldGas();
    ASSERT_TRUE(level.Until([&] { return obstacle->hit(); }, 5));
    // The hit came in the frame just finished, and frame() already counts it. If that was index
    // 100, frame() is 101, and one less keeps the bump's own frame in the measurement.
    const int first = level.frame() - 1;
    // Eighteen frames, well over the length of the tone, so the first bump has died away before
    // the silent stretch begins.
    level.Seconds(0.3);
    EXPECT_TRUE(level.HeardSince(kObstacle, first));
    const int after = level.frame();
    level.Seconds(3);  // both wheels over it, and on
    // The bale is at 6, so a truck beyond 9 has gone over it; a truck stuck in front would make
    // the silence below prove nothing.
    EXPECT_GT(level.Truck().transform().position().x, 9);
    EXPECT_FALSE(level.HeardSince(kObstacle, after));
}

// A lantern hanging over nothing, and a box tagged as the truck dropped onto it when the test says.
class LanternTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The box has gravity scale 0, so it stays where a test puts it, and it waits at height
        // 20, far above the lantern at 3.
        level.Build(R"({"objects": [
          {"template": "Props/PaperLantern", "position": [0, 3]},
          {"name": "Chassis", "tag": "Player", "position": [0, 20], "components": [
            {"type": "Rigidbody2D", "mass": 2, "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.8, 0.4]}]}]})");
        lantern = level.world.FindObjectOfType<LanternParticles>();
        box = level.world.Find("Chassis");
    }
    // Puts the box just over the lantern at that time since the level began, and lets it land.
    bool TouchAt(double seconds) {
        while (Time::time() + 1e-6 < seconds) level.Frames(1);
        auto* emitter = level.world.FindObjectOfType<ParticleSystem>();
        // Particles left from an earlier touch would count as a sparkle of this one.
        emitter->Clear();
        box->transform().SetPosition({0, 2.95f, 0});
        box->GetComponent<Rigidbody2D>()->SetVelocity({0, -1});
        // At 1 m/s, six frames move the box down by 0.1 m at most, enough to land on the lantern.
        level.Frames(6);
        bool sparkled = emitter->particleCount() > 0;
        box->transform().SetPosition({0, 20, 0});  // away again, so the next touch is a new one
        box->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
        // Physics needs steps with the two apart to end the contact. With these, a touch takes
        // eight frames, about 0.13 s, so the times in the table must lie further apart than that.
        level.Frames(2);
        return sparkled;
    }
    LevelWorld level;
    LanternParticles* lantern = nullptr;
    GameObject* box = nullptr;
};

TEST_F(LanternTest, SparklesAtMostOnceInTwoSecondsAndNotInTheFirstSecond) {
    ASSERT_NE(lantern, nullptr);
    EXPECT_FALSE(level.world.FindObjectOfType<ParticleSystem>()->isPlaying()) << "stopped until touched";
    struct Touch {
        double at;
        bool sparkles;
    };
    // Times run on in one level, so the order matters. 0.5 is within the first second; 1.2
    // sparkles; 2.4 is only 1.2 s after that; 3.4 is 2.2 s after it and sparkles. As 3.4 is just 1
    // s after the silent touch at 2.4, a silent touch must not restart the wait.
    const Touch touches[] = {{0.5, false}, {1.2, true}, {2.4, false}, {3.4, true}, {5.6, true}};
    for (const Touch& t : touches) EXPECT_EQ(TouchAt(t.at), t.sparkles) << "touched at " << t.at << " s";
}

TEST(LanternSetupTest, WithoutItsSparkleItSaysSo) {
    LevelWorld level;
    // The lantern has a collider but no particle object, and no frame is run, so the message must
    // come while the scene is built.
    level.Build(R"({"objects": [{"name": "Lantern", "components": [{"type": "BoxCollider2D"}, {"type": "LanternParticles"}]}]})");
    EXPECT_TRUE(Log::Contains("Sky Particles are missing?"));
}

}  // namespace
}  // namespace level_test
