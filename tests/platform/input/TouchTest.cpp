/*
 * Checks how raw finger and mouse input turns into touches, a primary pointer and an ordered list
 * of pointer events. InputWorld's Frame takes an optional lambda that puts input into an
 * InputState, and the results are then read through Input and InputState as they stand for that
 * frame. The numbers given to FingerDown are the device's own ids; the fingerId seen in a touch is
 * a small number assigned from 0 up. A lifted finger is still listed as Ended for a frame before
 * it disappears.
 */
#include <gtest/gtest.h>

#include "QueuedInput.h"

using namespace engine;
using engine::testing::InputWorld;

namespace {

// Keeps the order of Input::touches(), so tests can check the phase of each touch by its place in
// the list.
std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> out;
    for (const Touch& t : Input::touches()) out.push_back(t.phase);
    return out;
}

// Left unsorted on purpose of the checks: the list runs from the oldest touch to the newest, which
// need not be the order of the ids.
std::vector<int> FingerIds() {
    std::vector<int> out;
    for (const Touch& t : Input::touches()) out.push_back(t.fingerId);
    return out;
}

using P = TouchPhase;

TEST(Touches, FollowAFingerThroughItsPhases) {
    InputWorld w;
    w.Frame([](InputState& s) { s.FingerDown(7, {100, 200}); });
    ASSERT_EQ(Input::touchCount(), 1);
    // Device id 7 becomes finger 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, P::Began);
    w.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, P::Stationary);
    w.Frame([](InputState& s) { s.FingerMove(7, {130, 190}); });
    EXPECT_EQ(Input::GetTouch(0).phase, P::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 190));
    // The change since the last frame: 130 - 100 = 30 and 190 - 200 = -10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));
    w.Frame([](InputState& s) { s.FingerUp(7, {130, 190}); });
    EXPECT_EQ(Input::GetTouch(0).phase, P::Ended);
    w.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);  // out of range reads as no finger
}

// A touch holds one phase per frame, so a quick tap needs two frames to show both Began and Ended.
// The mouse button has separate down and up flags and shows both in the first frame.
TEST(Touches, ATapInsideOneFrameBeginsThenEndsInTheNext) {
    InputWorld w;
    w.Frame([](InputState& s) {
        s.FingerDown(1, {10, 10});
        s.FingerUp(1, {10, 10});
    });
    EXPECT_EQ(Phases(), std::vector<P>{P::Began});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    w.Frame();
    EXPECT_EQ(Phases(), std::vector<P>{P::Ended});
    w.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Touches, FingerIdsAreTheLowestFreeNumbers) {
    InputWorld w;
    w.Frame([](InputState& s) {
        s.FingerDown(100, {1, 1});
        s.FingerDown(200, {2, 2});
    });
    EXPECT_EQ(FingerIds(), (std::vector<int>{0, 1}));
    // Lifting and pressing take separate frames because id 0 stays in use while the lifted finger
    // is reported as Ended.
    w.Frame([](InputState& s) { s.FingerUp(100, {1, 1}); });
    w.Frame([](InputState& s) { s.FingerDown(300, {3, 3}); });
    // Device finger 300 gets the freed id 0 but is listed after the older finger 1.
    EXPECT_EQ(FingerIds(), (std::vector<int>{1, 0}));
    EXPECT_EQ(Phases(), (std::vector<P>{P::Stationary, P::Began}));
}

// Freed ids come back lowest first, whatever order they were freed in; a finger lifted in the same
// frame keeps its id until that frame's touches have been reported; ids start again from 0 once
// every finger is gone.
TEST(Touches, FreedFingerIdsAreReusedLowestFirst) {
    InputWorld w;
    w.Frame([](InputState& s) {
        for (int64_t f = 0; f < 6; ++f) s.FingerDown(f, {1, 1});
    });
    w.Frame([](InputState& s) {
        s.FingerUp(4, {1, 1});
        s.FingerUp(1, {1, 1});
        // Ids 0 to 5 are all still in use, so this finger gets 6.
        s.FingerDown(10, {2, 2});  // 1 and 4 are still reported this frame
    });
    EXPECT_EQ(FingerIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    w.Frame([](InputState& s) {
        s.FingerDown(11, {3, 3});
        s.FingerDown(12, {3, 3});
        s.FingerDown(13, {3, 3});
    });
    // The five remaining fingers come first, in their old order. The new ones take the freed 1 and
    // 4, lowest first, and then 7, the next unused number.
    EXPECT_EQ(FingerIds(), (std::vector<int>{0, 2, 3, 5, 6, 1, 4, 7}));
    w.Frame([](InputState& s) {
        // These are device ids, not finger ids: four of the first six, then the four added later.
        for (int64_t f : {0, 2, 3, 5, 10, 11, 12, 13}) s.FingerUp(f, {1, 1});
    });
    // The Ended touches have to leave the list before the next finger lands, or it could not get
    // id 0.
    w.Frame();
    w.Frame([](InputState& s) { s.FingerDown(20, {4, 4}); });
    EXPECT_EQ(FingerIds(), std::vector<int>{0});
}

TEST(Touches, TheFirstFingerWorksThePrimaryPointer) {
    InputWorld w;
    w.Frame([](InputState& s) { s.FingerDown(1, {50, 60}); });
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(50, 60));
    w.Frame([](InputState& s) {
        s.FingerDown(2, {500, 600});  // a second finger leaves the pointer alone
        s.FingerMove(1, {55, 65});
    });
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(55, 65));
    // Lifting a finger that does not drive the pointer must not release the button.
    w.Frame([](InputState& s) { s.FingerUp(2, {500, 600}); });
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    w.Frame([](InputState& s) { s.FingerUp(1, {55, 65}); });
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// One finger is accepted and the others are shut out until the screen is empty, so a finger
// already resting there cannot take over when the first one lifts.
TEST(Touches, WithMultiTouchOffFurtherFingersWaitUntilAllHaveLifted) {
    InputWorld w;
    Input::multiTouchEnabled = false;
    w.Frame([](InputState& s) {
        s.FingerDown(1, {1, 1});
        s.FingerDown(2, {2, 2});
    });
    EXPECT_EQ(FingerIds(), std::vector<int>{0});
    w.Frame([](InputState& s) { s.FingerUp(1, {1, 1}); });
    // Finger 2 is still down: a third finger is ignored too, and 2 never appears.
    w.Frame([](InputState& s) {
        s.FingerMove(2, {5, 5});
        s.FingerDown(3, {3, 3});
    });
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(InputState::Get().pointerEvents().empty());
    // With both ignored fingers up, the next one to land counts again.
    w.Frame([](InputState& s) {
        s.FingerUp(2, {5, 5});
        s.FingerUp(3, {3, 3});
    });
    w.Frame([](InputState& s) { s.FingerDown(4, {4, 4}); });
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(4, 4));
}

// The flag is not set here, so this relies on multi-touch being on when an InputWorld starts.
TEST(Touches, WithMultiTouchOnEveryFingerCounts) {
    InputWorld w;
    w.Frame([](InputState& s) {
        s.FingerDown(1, {1, 1});
        s.FingerDown(2, {2, 2});
        s.FingerDown(3, {3, 3});
    });
    EXPECT_EQ(Input::touchCount(), 3);
}

TEST(Pointers, EventsKeepTheirOrderWithTheMouseAsItsOwnPointer) {
    InputWorld w;
    w.Frame([](InputState& s) {
        s.MouseButtonDown(0, {1, 2});
        s.FingerDown(9, {3, 4});
        s.MouseMove({5, 6});
        s.MouseButtonUp(0, {5, 6});
        s.MouseButtonDown(1, {5, 6});  // other buttons are not UI pointers
        s.FingerUp(9, {3, 4});
    });
    const auto& e = InputState::Get().pointerEvents();
    // Six calls give five events: the press of button 1 adds none.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].pointerId, kMousePointerId);
    EXPECT_EQ(e[0].type, PointerEventType::Down);
    EXPECT_EQ(e[1].pointerId, 0);
    EXPECT_EQ(e[2].type, PointerEventType::Move);
    EXPECT_EQ(e[3].type, PointerEventType::Up);
    EXPECT_EQ(e[3].position, Vector2(5, 6));
    EXPECT_EQ(e[4].pointerId, 0);
    EXPECT_EQ(e[4].type, PointerEventType::Up);
    // Pointer events last one frame, while button 1, which was not released, stays held.
    w.Frame();
    EXPECT_TRUE(InputState::Get().pointerEvents().empty());
    EXPECT_TRUE(Input::GetMouseButton(1));
}

}  // namespace
