/*
 * Checks when routines started on a component resume and when they end. Sequencer's routines
 * record a name and the frame number as they go, and the tests step the world and compare these
 * marks. Waits count in frames or in game seconds. A routine ends by its handle, by deactivation
 * of its object or by the object's destruction, but not when only its component is disabled.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace engine;

namespace {
struct Sequencer : Component {
    std::vector<std::pair<std::string, uint64_t>> marks;
    void Mark(const char* what) { marks.emplace_back(what, Time::frameCount()); }
    Routine Frames() {
        Mark("begin");
        co_await NextFrame{};
        Mark("next");
        co_await NextFrame{};
        Mark("after");
    }
    Routine Waits() {
        Mark("begin");
        co_await Seconds{0.5f};
        Mark("half");
        co_await Seconds{1.0f};
        Mark("done");
    }
    Routine Forever() {
        for (;;) {
            // Waiting before the first mark means StartRoutine itself records nothing, so the
            // ticks equal the frames run.
            co_await NextFrame{};
            Mark("tick");
        }
    }
};

constexpr float kFrame = 1.0f / 60.0f;

class RoutineTest : public ::testing::Test {
protected:
    // The world must be declared first: the two references below are initialised from it, in
    // declaration order.
    World world;
    GameObject& object = world.CreateGameObject("o");
    Sequencer& seq = object.AddComponent<Sequencer>();
};
}  // namespace

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOneStepPerFrame) {
    world.Frame(kFrame);  // frame 1
    seq.StartRoutine(seq.Frames());
    ASSERT_EQ(seq.marks.size(), 1u);
    EXPECT_EQ(seq.marks[0], (std::pair<std::string, uint64_t>{"begin", 1}));
    world.Frame(kFrame);
    world.Frame(kFrame);
    ASSERT_EQ(seq.marks.size(), 3u);
    EXPECT_EQ(seq.marks[1], (std::pair<std::string, uint64_t>{"next", 2}));
    EXPECT_EQ(seq.marks[2], (std::pair<std::string, uint64_t>{"after", 3}));
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, SecondsAreGameSecondsAndStandStillAtTimeScaleZero) {
    seq.StartRoutine(seq.Waits());
    world.RunFrames(29, kFrame);
    EXPECT_EQ(seq.marks.size(), 1u);
    world.Frame(kFrame);  // 30 frames = 0.5 s
    ASSERT_EQ(seq.marks.size(), 2u);
    EXPECT_EQ(seq.marks[1].second, 30u);

    Time::SetTimeScale(0);
    // Ten seconds of unscaled time pass without progress, though the frame counter goes on; hence
    // 30 + 600 + 60 = 690 below.
    world.RunFrames(600, kFrame);
    EXPECT_EQ(seq.marks.size(), 2u);
    Time::SetTimeScale(1);
    world.RunFrames(60, kFrame);
    ASSERT_EQ(seq.marks.size(), 3u);
    EXPECT_EQ(seq.marks[2].second, 30u + 600u + 60u);
}

TEST_F(RoutineTest, StopsByHandleOnDeactivationAndOnDestroy) {
    auto handle = seq.StartRoutine(seq.Forever());
    world.RunFrames(3, kFrame);
    EXPECT_EQ(seq.marks.size(), 3u);
    seq.StopRoutine(handle);
    EXPECT_FALSE(world.routines().IsRunning(handle));
    world.RunFrames(3, kFrame);
    EXPECT_EQ(seq.marks.size(), 3u);

    seq.StartRoutine(seq.Forever());
    world.Frame(kFrame);
    object.SetActive(false);
    world.RunFrames(3, kFrame);
    object.SetActive(true);
    world.RunFrames(3, kFrame);
    // Three ticks come from the stopped routine and one from the second, before its object was
    // switched off.
    EXPECT_EQ(seq.marks.size(), 4u);  // deactivation ended it for good

    seq.StartRoutine(seq.Forever());
    world.Destroy(object);
    world.RunFrames(3, kFrame);
    // The component no longer exists here, so only the world is asked.
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, KeepsRunningWhileOnlyTheComponentIsDisabled) {
    seq.StartRoutine(seq.Forever());
    seq.SetEnabled(false);
    world.RunFrames(3, kFrame);
    EXPECT_EQ(seq.marks.size(), 3u);
}
