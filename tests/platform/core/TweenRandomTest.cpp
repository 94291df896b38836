/*
 * Checks tweens on a transform and the seeded random numbers. The tween tests advance a World by
 * frames of 1/60 s and read the transform, the completion callback and the count of live tweens.
 * The random tests set the seed first, so their draws repeat on each run.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace engine;

TEST(TweenTest, MovesOverDurationAfterDelayWithEaseAndCallsBackOnce) {
    World world;
    auto& o = world.CreateGameObject("o");
    int completed = 0;
    world.tweens().Move(o.transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++completed; });
    world.RunFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(o.transform().position().x, 0, 1e-3f);
    world.RunFrames(30, 1.0f / 60.0f);
    // Half a second into the one-second move gives 5. The tolerance of 0.2 covers one frame, which
    // moves 10/60, about 0.17.
    EXPECT_NEAR(o.transform().position().x, 5, 0.2f);
    Time::SetTimeScale(0);
    world.RunFrames(100, 1.0f / 60.0f);
    EXPECT_NEAR(o.transform().position().x, 5, 0.2f);
    Time::SetTimeScale(1);
    // About thirty frames would finish the move; the rest show that it stops at exactly 10 and
    // calls back once.
    world.RunFrames(40, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(o.transform().position().x, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(world.tweens().count(), 0u);
}

TEST(TweenTest, EndsQuietlyWhenItsTargetIsDestroyed) {
    World world;
    auto& o = world.CreateGameObject("o");
    bool completed = false;
    world.tweens().Scale(o.transform(), {2, 2, 2}, 1.0f).OnComplete([&] { completed = true; });
    world.Destroy(o);
    // Two seconds are twice the duration, so a tween still alive would have completed.
    world.RunFrames(120, 1.0f / 60.0f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(world.tweens().count(), 0u);
}

TEST(TweenTest, EasesKeepTheirEnds) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutExpo, Ease::InQuad, Ease::InOutQuad}) {
        EXPECT_FLOAT_EQ(ApplyEase(e, 0), 0);
        EXPECT_FLOAT_EQ(ApplyEase(e, 1), 1);
    }
    EXPECT_GT(ApplyEase(Ease::OutQuad, 0.5f), 0.5f);
}

TEST(RandomTest, IntegerDrawsExcludeTheUpperBoundFloatDrawsIncludeBoth) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 10));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(3, 3), 3);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
}

TEST(RandomTest, SameSeedSameDraws) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
    Random::InitState(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);
}
