/*
 * Checks what game code reads from Input: axes, keys, the back key, touches and key names. A test
 * passes a change to InputWorld::Frame, which queues it; the queue is delivered to InputState as
 * the frame starts, and the Input calls afterwards read that frame's result. Down and up flags
 * belong to one frame, so some tests run a further empty frame to see them disappear. The
 * multi-touch switch and the log echo are static, not part of a test's world.
 */
#include <gtest/gtest.h>

#include <vector>

#include "QueuedInput.h"
#include "platform/core/Log.h"

using namespace engine;
using engine::testing::InputWorld;

namespace {

struct HorizontalCase {
    const char* name;
    std::vector<KeyCode> keys;
    // The raw stick position, before the dead zone is applied.
    float stick;
    float expected;
};

class HorizontalAxis : public ::testing::TestWithParam<HorizontalCase> {};

TEST_P(HorizontalAxis, ReadsKeysPadAndStick) {
    InputWorld w;
    const HorizontalCase& c = GetParam();
    // Keys go down and the stick moves in one change, so both sources are present in the same
    // frame.
    w.Frame([&](InputState& s) {
        for (KeyCode k : c.keys) s.KeyDown(k);
        s.SetStickX(c.stick);
    });
    EXPECT_NEAR(Input::GetAxis("Horizontal"), c.expected, 1e-5f);
}

// The expected values fit a dead zone of 0.2 with the rest rescaled: 0.19 reads 0, and 0.6 gives
// (0.6 - 0.2) / 0.8 = 0.5. Opposite keys cancel to 0. Between keys and stick the stronger one wins
// and they are not added: Left with 0.6 gives -1, not -0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, HorizontalAxis,
    ::testing::Values(HorizontalCase{"nothing", {}, 0, 0}, HorizontalCase{"right", {KeyCode::Right}, 0, 1},
                      HorizontalCase{"left", {KeyCode::Left}, 0, -1}, HorizontalCase{"a", {KeyCode::A}, 0, -1},
                      HorizontalCase{"d", {KeyCode::D}, 0, 1},
                      HorizontalCase{"left_and_d_cancel", {KeyCode::Left, KeyCode::D}, 0, 0},
                      HorizontalCase{"dpad_left", {KeyCode::PadLeft}, 0, -1},
                      HorizontalCase{"stick_inside_dead_zone", {}, 0.19f, 0},
                      HorizontalCase{"stick_full", {}, -1.0f, -1},
                      HorizontalCase{"stick_rescaled_past_dead_zone", {}, 0.6f, 0.5f},
                      HorizontalCase{"stick_weaker_than_key", {KeyCode::Left}, 0.6f, -1},
                      HorizontalCase{"stick_stronger_than_nothing_on_keys", {KeyCode::Left, KeyCode::Right}, 0.6f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputAxes, JumpFromEachOfItsKeysAndThePadButton) {
    for (KeyCode k : {KeyCode::Space, KeyCode::Up, KeyCode::W, KeyCode::PadSouth}) {
        InputWorld w;
        w.Frame();
        EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
        w.Frame([k](InputState& s) { s.KeyDown(k); });
        EXPECT_EQ(Input::GetAxis("Jump"), 1.0f) << KeyCodeName(k);
        w.Frame([k](InputState& s) { s.KeyUp(k); });
        EXPECT_EQ(Input::GetAxis("Jump"), 0.0f) << KeyCodeName(k);
    }
    InputWorld w;
    w.Frame([](InputState& s) { s.KeyDown(KeyCode::Down); });
    // Down is not a negative Jump; the axis stays at 0.
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
}

TEST(InputAxes, UnknownAxisReadsZeroAndIsLoggedOnce) {
    InputWorld w;
    Log::SetEcho(false);
    // Empties the log so that the count below covers this test alone.
    Log::Clear();
    w.Frame([](InputState& s) { s.KeyDown(KeyCode::Right); });
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(Log::Count("'Vertical'"), 1u);
    Log::SetEcho(true);
}

TEST(InputKeys, DownAndUpHoldForExactlyTheirFrame) {
    InputWorld w;
    w.Frame([](InputState& s) { s.KeyDown(KeyCode::Space); });
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    w.Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    w.Frame([](InputState& s) { s.KeyUp(KeyCode::Space); });
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    w.Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST(InputKeys, PressAndReleaseInsideOneFrameIsSeenForThatFrame) {
    InputWorld w;
    w.Frame([](InputState& s) {
        s.KeyDown(KeyCode::Space);
        s.KeyUp(KeyCode::Space);
    });
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    // The key is already up again, yet GetKey and the axis report it as held for this frame, so a
    // press shorter than a frame is not lost.
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::GetAxis("Jump"), 1.0f);
    w.Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
}

TEST(InputKeys, BackKeyIsEscapeOrTheDeviceBackGoingDown) {
    for (KeyCode k : {KeyCode::Escape, KeyCode::Back}) {
        InputWorld w;
        w.Frame([k](InputState& s) { s.KeyDown(k); });
        EXPECT_TRUE(Input::BackKeyDown());
        w.Frame();  // still held: one press acts once
        EXPECT_FALSE(Input::BackKeyDown());
        w.Frame([k](InputState& s) { s.KeyUp(k); });
        EXPECT_FALSE(Input::BackKeyDown());
    }
}

TEST(InputKeys, ReleaseAllLetsGoOfEverythingHeld) {
    InputWorld w;
    w.Frame([](InputState& s) {
        s.KeyDown(KeyCode::Right);
        s.MouseButtonDown(0, {5, 5});
        s.FingerDown(1, {10, 10});
        s.SetStickX(1);
    });
    w.Frame([](InputState& s) { s.ReleaseAll(); });
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Right));
    EXPECT_FALSE(Input::GetKey(KeyCode::Right));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    ASSERT_EQ(Input::touchCount(), 1);
    // A released finger is still listed during the frame in which it ends, so the count is 1; the
    // mouse button does not add a touch.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST(InputKeys, ResetForgetsHeldKeysAndTheSwitch) {
    InputWorld w;
    w.Frame([](InputState& s) { s.KeyDown(KeyCode::Right); });
    Input::multiTouchEnabled = false;
    // Takes effect at once, without a frame in between.
    Input::Reset();
    EXPECT_FALSE(Input::GetKey(KeyCode::Right));
    EXPECT_TRUE(Input::multiTouchEnabled);
}

TEST(KeyNames, ReadAnyCaseAndRoundTrip) {
    EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("Enter"), KeyCode::Return);
    EXPECT_EQ(KeyCodeFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(KeyCodeFromName("None"), std::nullopt);
    EXPECT_EQ(KeyCodeFromName("Shift"), std::nullopt);
    // Codes run without gaps from 1 to kKeyCodeCount - 1, and a new one needs a name that reads
    // back to the same code.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        auto k = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
    }
}

}  // namespace
