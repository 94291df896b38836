/*
 * Plays JSON input scripts against a World and checks that steps reach Input in the right frame.
 * Load builds the ScriptedInput first, then the InputSystem that reads from it, and adds the
 * system to the world; running frames then plays the steps as they fall due. Tests look at keys,
 * touches and pointer events after a frame, and at finished() and error() for the state of the
 * script. A step that cannot be carried out stops the script, which the parameterised cases at the
 * end check.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A scripted run over a world; UI objects are stand-ins in a map, found by the resolver.
class ScriptedRun : public ::testing::Test {
protected:
    void Load(const char* json) {
        // The resolver looks in ui when it is called, so a test can add objects after Load. An
        // unknown name gives an empty optional.
        script_ = std::make_unique<ScriptedInput>(ScriptedInput::FromJson(json, [this](const std::string& name) {
            auto it = ui.find(name);
            return it == ui.end() ? std::optional<Vector2>{} : std::optional<Vector2>{it->second};
        }));
        system_ = std::make_unique<InputSystem>(*script_);
        world.AddSystem(*system_);
    }
    void Frames(int n) { world.RunFrames(n, kFrame); }
    // Runs frames until the run has reached `seconds`.
    void RunTo(double seconds) {
        while (Time::unscaledTime() + 1e-9 < seconds) world.Frame(kFrame);
    }
    // Holds the events of the latest frame only, returned as a copy that a test can keep.
    std::vector<PointerEvent> events() const { return InputState::Get().pointerEvents(); }

    void SetUp() override { Log::SetEcho(false); }
    // Runs even when an ASSERT ends the test early, so the echo is on again for later tests.
    void TearDown() override { Log::SetEcho(true); }

    World world;
    std::map<std::string, Vector2> ui;
    // Declared before system_, so it is destroyed after the system that was built on it.
    std::unique_ptr<ScriptedInput> script_;
    std::unique_ptr<InputSystem> system_;
};

TEST_F(ScriptedRun, KeyPressHoldsUntilItsRelease) {
    Load(R"([{"at": 0.5, "press": "key:Right"}, {"at": 1, "release": "key:Right"}])");
    Frames(29);  // 0.483 s
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Frames(1);  // 0.5 s
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Right));
    Frames(29);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Right));
    // The release step is still to come.
    EXPECT_FALSE(script_->finished());
    Frames(1);  // 1 s
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Right));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(script_->finished());
    EXPECT_EQ(script_->error(), "");
}

TEST_F(ScriptedRun, KeyTapIsDownAndUpInOneFrame) {
    Load(R"([{"at": 0.1, "tap": "key:Escape"}])");
    int backFrames = 0;
    for (int i = 0; i < 30; ++i) {
        world.Frame(kFrame);
        // Adds 1 for a frame in which the back key goes down; the total of 1 below means the tap
        // is seen once in thirty frames.
        backFrames += Input::BackKeyDown();
        if (Input::BackKeyDown()) {
            EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
        }
    }
    EXPECT_EQ(backFrames, 1);
}

TEST_F(ScriptedRun, StepsComeOnTimeEvenWhileTheGameIsPaused) {
    Time::SetTimeScale(0);
    Load(R"([{"at": 0.25, "tap": "key:Escape"}])");
    // Fourteen frames are 0.233 s and the fifteenth reaches 0.25 s: steps follow unscaled time.
    Frames(14);
    EXPECT_FALSE(script_->finished());
    Frames(1);
    EXPECT_TRUE(Input::BackKeyDown());
    Time::SetTimeScale(1);
}

TEST_F(ScriptedRun, FingersPressMoveAndReleaseOnTheirTargets) {
    ui["GasPedal"] = {100, 50};
    Load(R"([{"at": 0, "press": "ui:GasPedal"}, {"at": 0.1, "press": "point:600,300"},
             {"at": 0.2, "move": "point:650,320"}, {"at": 0.3, "release": "ui:GasPedal"},
             {"at": 0.4, "release": "point:600,300"}])");
    // A step at 0 is due in the very first frame.
    world.Frame(kFrame);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 50));
    RunTo(0.1);
    ASSERT_EQ(Input::touchCount(), 2);
    RunTo(0.2);
    // The move slides the finger pressed last, not the pedal.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(650, 320));
    RunTo(0.3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 50));
    // The release names point:600,300, where the finger was pressed, although it has moved since:
    // a finger is found by the target of its press.
    RunTo(0.4);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].type, PointerEventType::Up);
    EXPECT_EQ(events()[0].position, Vector2(650, 320));  // lifts where the move left it
    EXPECT_EQ(script_->error(), "");
}

TEST_F(ScriptedRun, TapPressesAndReleasesInOneFrame) {
    Load(R"([{"at": 0.05, "tap": "point:640,360"}, {"at": 0.05, "tap": "point:640,360"}])");
    RunTo(0.05);
    auto e = events();
    ASSERT_EQ(e.size(), 4u);  // two taps in one frame: both are delivered
    EXPECT_EQ(e[0].type, PointerEventType::Down);
    EXPECT_EQ(e[1].type, PointerEventType::Up);
    EXPECT_EQ(e[2].type, PointerEventType::Down);
    EXPECT_EQ(e[3].type, PointerEventType::Up);
    EXPECT_EQ(e[0].position, Vector2(640, 360));
}

TEST_F(ScriptedRun, AUiTargetResolvesWhenItsStepComes) {
    // A name looked up during Load would fail, as ui is still empty then.
    Load(R"([{"at": 0.5, "tap": "ui:Late"}])");
    RunTo(0.3);
    ui["Late"] = {10, 20};  // appears before its step is due
    RunTo(0.5);
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[0].position, Vector2(10, 20));
    EXPECT_EQ(script_->error(), "");
}

// Each script is meant to fail by 1 s and then asks for key Z at 1.5 s, which must not go down.
struct RunError {
    const char* name;
    const char* json;
    const char* message;
};

// ScriptedRun already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in Test a second time.
class ScriptedRunErrors : public ScriptedRun, public ::testing::WithParamInterface<RunError> {};

TEST_P(ScriptedRunErrors, StopTheScriptWithAMessage) {
    Log::Clear();
    Load(GetParam().json);
    // Runs past 1.5 s, when the key:Z step would have been due.
    RunTo(2);
    std::string error = script_->error();
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    // The log was cleared first, so the entry comes from this run.
    EXPECT_TRUE(Log::Contains(error));
    // Nothing after the failed step is played.
    EXPECT_FALSE(script_->finished());
    EXPECT_FALSE(Input::GetKey(KeyCode::Z));
}

// Messages give the step's index from zero and its time: in key_pressed_twice the first press is
// accepted and step 1 fails at 1 s. A release needs an earlier press, for keys and fingers alike.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedRunErrors,
    ::testing::Values(
        RunError{"missing_ui_object", R"([{"at": 1, "tap": "ui:Nowhere"}, {"at": 1.5, "press": "key:Z"}])",
                 "step 0 (at 1 s): no active UI object"},
        RunError{"missing_ui_object_named", R"([{"at": 1, "press": "ui:Nowhere"}, {"at": 1.5, "press": "key:Z"}])",
                 "no active UI object named 'Nowhere'"},
        RunError{"release_not_held", R"([{"at": 1, "release": "point:1,1"}, {"at": 1.5, "press": "key:Z"}])",
                 "step 0 (at 1 s): no finger is held on point:1,1"},
        RunError{"key_release_not_held", R"([{"at": 1, "release": "key:A"}, {"at": 1.5, "press": "key:Z"}])",
                 "key:A is not held"},
        RunError{"key_pressed_twice", R"([{"at": 0, "press": "key:A"}, {"at": 1, "press": "key:A"}, {"at": 1.5, "press": "key:Z"}])",
                 "step 1 (at 1 s): key:A is already held"},
        RunError{"move_without_finger", R"([{"at": 1, "move": "point:1,1"}, {"at": 1.5, "press": "key:Z"}])",
                 "move with no finger held"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
