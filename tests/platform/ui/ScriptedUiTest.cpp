/*
 * Plays JSON input scripts against a small UI and checks which listeners fire, in what order, and
 * when a bad step ends the run. The fixture's constructor builds a gas pedal and a pause button
 * whose listeners append to one shared list of calls. Play then turns the script into the input
 * back end, resolving its "ui:" names through UI::ScreenCentreOf, and Run steps the world. Play
 * must come before Run, which reads the script's error before each frame.
 */
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/UI.h"

using namespace engine;

namespace {

// A headless run: the script finds its ui: targets through the UI.
class ScriptedUi : public ::testing::Test {
protected:
    ScriptedUi() {
        Log::SetEcho(false);
        Screen::SetSize(1280, 720);
        canvas = &world.CreateGameObject("Canvas");
        Canvas& c = canvas->AddComponent<Canvas>();
        c.referenceResolution = {640, 360};  // everything drawn at twice its size
        gas = &Control("GasPedal", {1, 0}, {-60, 60}).AddComponent<PointerTrigger>();
        pause = &Control("PauseButton", {0, 1}, {60, -60}).AddComponent<Button>();
        gas->onPointerDown.AddPersistentListener([this](const PointerEventData&) { calls.push_back("gas.down"); });
        gas->onPointerUp.AddPersistentListener([this](const PointerEventData&) { calls.push_back("gas.up"); });
        pause->onClick.AddPersistentListener([this] { calls.push_back("pause"); });
    }
    ~ScriptedUi() override { Log::SetEcho(true); }

    GameObject& Control(const char* name, Vector2 anchor, Vector2 position) {
        GameObject& o = world.CreateGameObject(name, &canvas->transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = anchor;
        rt.anchoredPosition = position;
        rt.sizeDelta = {80, 80};
        o.AddComponent<Image>();
        return o;
    }

    void Play(const char* json) {
        script = std::make_unique<ScriptedInput>(ScriptedInput::FromJson(json, &UI::ScreenCentreOf));
        input = std::make_unique<InputSystem>(*script);
        world.AddSystem(*input);
        world.AddSystem(events);
    }
    // Runs as the program does: frame by frame until the script is done or fails.
    void Run(int frames) {
        // Only an error ends the loop early. A script that succeeds still gets the full count: 120
        // frames are 2 s, for a last step at 1 s.
        for (int i = 0; i < frames && script->error().empty(); ++i) world.Frame(1.0f / 60.0f);
    }

    World world;
    EventSystem events;
    std::unique_ptr<ScriptedInput> script;
    std::unique_ptr<InputSystem> input;
    GameObject* canvas = nullptr;
    PointerTrigger* gas = nullptr;
    Button* pause = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ScriptedUi, PressesAndTapsReachTheirControls) {
    // The anchor {1, 0} is the bottom-right corner, pixel (1280, 0); the offset {-60, 60} doubles
    // to (-120, 120), which gives (1160, 120).
    EXPECT_EQ(UI::ScreenCentreOf("GasPedal"), Vector2(1160, 120));
    Play(R"([{"at": 0.1, "press": "ui:GasPedal"}, {"at": 0.5, "tap": "ui:PauseButton"},
             {"at": 1, "release": "ui:GasPedal"}])");
    Run(120);
    EXPECT_EQ(script->error(), "");
    EXPECT_TRUE(script->finished());
    // The tap falls between press and release, so "pause" in the middle shows that the pedal stays
    // held while another control is tapped.
    EXPECT_EQ(calls, (std::vector<std::string>{"gas.down", "pause", "gas.up"}));
}

TEST_F(ScriptedUi, AMissingOrHiddenTargetStopsTheRun) {
    // Hides the button on its first click, so the same name no longer resolves at 0.2 s.
    pause->onClick.AddListener([this] { pause->gameObject().SetActive(false); });
    Play(R"([{"at": 0.1, "tap": "ui:PauseButton"}, {"at": 0.2, "tap": "ui:PauseButton"},
             {"at": 0.3, "tap": "ui:GasPedal"}])");
    Run(60);
    // No "gas.down" here: the step at 0.3 s names a good target but is never reached.
    EXPECT_EQ(calls, std::vector<std::string>{"pause"});
    EXPECT_EQ(script->error(), "input script, step 1 (at 0.2 s): no active UI object named 'PauseButton'");
    // Steps count from 0, so step 1 is the second tap; 0.2 s at 60 frames a second is frame 12.
    EXPECT_EQ(Time::frameCount(), 12u);  // stopped in the frame of the failed step
}

}  // namespace
