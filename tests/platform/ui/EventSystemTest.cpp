/*
 * Drives the UI event system with made-up touches and mouse buttons and checks which element hears
 * of them. Input is fed to a UiWorld frame by frame; the event system finds the element under the
 * pointer, passes the event up to a handler, and remembers what was pressed until the release.
 * Buttons and toggles act on clicks, a draggable panel can take the pointer away from a button,
 * and pedals react to down and up separately. The fixtures record calls in counters or lists, so
 * the tests can check order as well as number.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "UiWorld.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace engine;
using engine::testing::UiWorld;

namespace {

// A screen with a backdrop and one button on it, counting clicks.
class ButtonTest : public ::testing::Test {
protected:
    // The button is a child of the backdrop, which has a click handler too. An event that wrongly
    // passes through the button or climbs beyond it therefore shows up in backdropClicks.
    ButtonTest() {
        GameObject& backdrop = ui.Box("Backdrop", {0, 0}, {1280, 720});
        backdropButton = &backdrop.AddComponent<Button>();
        backdropButton->onClick.AddListener([this] { ++backdropClicks; });
        GameObject& o = ui.Box("Play", {100, 100}, {200, 100}, &backdrop);
        button = &o.AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    // The button covers x 100 to 300 and y 100 to 200, so kOn is inside it, while kOff meets only
    // the backdrop.
    static constexpr Vector2 kOn{150, 150};
    static constexpr Vector2 kOff{600, 600};

    UiWorld ui;
    Button* button = nullptr;
    Button* backdropButton = nullptr;
    int clicks = 0;
    int backdropClicks = 0;
};

TEST_F(ButtonTest, ATapClicksOnceAndTwoQuickTapsClickTwice) {
    ui.Tap(kOn);
    EXPECT_EQ(clicks, 1);
    // Both presses and releases arrive before the frame is handled, so they must be processed one
    // by one. Looking only at the final state, with no finger down, would miss both taps. The
    // count goes from 1 to 3.
    ui.Frame([](InputState& s) {  // two taps inside one frame
        s.FingerDown(1, kOn);
        s.FingerUp(1, kOn);
        s.FingerDown(2, kOn);
        s.FingerUp(2, kOn);
    });
    EXPECT_EQ(clicks, 3);
    // An empty frame shows that the earlier input is used up and not delivered a second time.
    ui.Frame();
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(backdropClicks, 0);
}

TEST_F(ButtonTest, TheMouseClicksToo) {
    ui.Frame([](InputState& s) { s.MouseButtonDown(0, kOn); });
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->currentState(), SelectionState::Pressed);
    ui.Frame([](InputState& s) { s.MouseButtonUp(0, kOn); });
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->currentState(), SelectionState::Normal);
}

TEST_F(ButtonTest, AClickNeedsTheReleaseOverThePressedElement) {
    ui.Frame([](InputState& s) { s.FingerDown(1, kOn); });
    EXPECT_TRUE(button->isPressed());
    // The finger goes down on the button and lifts over the backdrop. Neither gets a click, since
    // neither saw both the press and the release.
    ui.Frame([](InputState& s) { s.FingerMove(1, kOff); });
    ui.Frame([](InputState& s) { s.FingerUp(1, kOff); });
    EXPECT_FALSE(button->isPressed());  // the up still reached it
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(backdropClicks, 0);

    // The same rule the other way round: the press belongs to the backdrop and the release lands
    // on the button.
    ui.Frame([](InputState& s) { s.FingerDown(1, kOff); });
    ui.Frame([](InputState& s) { s.FingerUp(1, kOn); });
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(backdropClicks, 0);

    // Sliding off and back on before letting go is still a click.
    ui.Frame([](InputState& s) {
        s.FingerDown(1, kOn);
        s.FingerMove(1, kOff);
        s.FingerMove(1, kOn);
        s.FingerUp(1, kOn);
    });
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ATapOnTheLabelReachesTheButton) {
    // The label covers the whole button and lies on top, so it is the element hit. It has no click
    // handler, and the event climbs to its parent.
    GameObject& label = ui.Box("Label", {0, 0}, {200, 100}, &button->gameObject());
    label.AddComponent<Text>().text = "Play";
    ui.Tap(kOn);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NotInteractableItIgnoresTapsAndStillShieldsWhatIsBehind) {
    // Not interactable differs from disabled: the button still takes the event and drops it, so
    // the backdrop gets no click. After SetEnabled(false) the event goes on up to the backdrop
    // instead.
    button->SetInteractable(false);
    EXPECT_EQ(button->currentState(), SelectionState::Disabled);
    ui.Frame([](InputState& s) { s.FingerDown(1, kOn); });
    EXPECT_FALSE(button->isPressed());
    // Made interactable during the press: the press was not accepted, so no click.
    button->SetInteractable(true);
    ui.Frame([](InputState& s) { s.FingerUp(1, kOn); });
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(backdropClicks, 0);

    ui.Frame([](InputState& s) { s.FingerDown(1, kOn); });
    // The press is dropped at once, without waiting for a frame, and the later release finds
    // nothing to click.
    button->SetInteractable(false);  // switched off while held
    EXPECT_FALSE(button->isPressed());
    ui.Frame([](InputState& s) { s.FingerUp(1, kOn); });
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, InactiveOrDisabledItIsNotClicked) {
    button->SetEnabled(false);
    ui.Tap(kOn);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(backdropClicks, 1);  // its image still catches the tap; the event goes up to a live handler
    button->SetEnabled(true);
    // An inactive button is not hit at all. The tap lands on the backdrop directly, bringing its
    // count to 2.
    button->gameObject().SetActive(false);
    ui.Tap(kOn);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(backdropClicks, 2);
}

TEST_F(ButtonTest, DeactivatedWhileHeldItForgetsThePress) {
    ui.Frame([](InputState& s) { s.FingerDown(1, kOn); });
    // The release then falls on the backdrop, which was never pressed, so it must not count as a
    // click there either.
    button->gameObject().SetActive(false);
    EXPECT_FALSE(button->isPressed());
    ui.Frame([](InputState& s) { s.FingerUp(1, kOn); });
    button->gameObject().SetActive(true);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(backdropClicks, 0);
}

TEST_F(ButtonTest, SceneListenersRunFirstAndSurviveRemovingCodeListeners) {
    std::vector<std::string> calls;
    // Takes out the fixture's counting listener, so only the four below run.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { calls.push_back("code1"); });
    // The two kinds are added alternately to show that the kind decides first, and the order of
    // adding only within a kind.
    button->onClick.AddPersistentListener([&] { calls.push_back("scene1"); });
    button->onClick.AddListener([&] { calls.push_back("code2"); });
    button->onClick.AddPersistentListener([&] { calls.push_back("scene2"); });
    ui.Tap(kOn);
    EXPECT_EQ(calls, (std::vector<std::string>{"scene1", "scene2", "code1", "code2"}));

    calls.clear();
    button->onClick.RemoveAllListeners();
    ui.Tap(kOn);
    EXPECT_EQ(calls, (std::vector<std::string>{"scene1", "scene2"}));
    EXPECT_EQ(button->onClick.persistentListenerCount(), 2u);
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
}

TEST_F(ButtonTest, AListenerMayRewireTheButtonWhileItRuns) {
    int later = 0;
    // This listener changes the list that is being run. The click under way must not call the one
    // just added, so later stays 0 until the next tap; by then the fixture's counter has been
    // removed and clicks stays at 1.
    button->onClick.AddListener([&] {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([&] { ++later; });
    });
    ui.Tap(kOn);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(later, 0);
    ui.Tap(kOn);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(later, 1);
}

TEST_F(ButtonTest, AFailingListenerIsLoggedAndTheFrameGoesOn) {
    // The failure is expected, so echoing is turned off for the test and back on at its end.
    Log::SetEcho(false);
    Log::Clear();
    button->onClick.AddPersistentListener([] { throw std::runtime_error("boom"); });
    ui.Tap(kOn);
    // The log line names the event, the object and the exception's text, enough to find the
    // listener at fault.
    EXPECT_TRUE(Log::Contains("OnPointerClick on 'Play': boom"));
    // A listener that threw stays registered and runs again, so a second tap gives a second log
    // line.
    ui.Tap(kOn);
    EXPECT_EQ(Log::Count("boom"), 2u);
    Log::SetEcho(true);
}

TEST(ToggleTest, ATapFlipsItAndReportsTheNewValue) {
    UiWorld ui;
    Toggle& t = ui.Box("Sound", {0, 0}, {100, 100}).AddComponent<Toggle>();
    std::vector<bool> values;
    t.onValueChanged.AddPersistentListener([&](bool on) { values.push_back(on); });
    // Starts the toggle as on without adding to values, so the first recorded entry comes from the
    // first tap.
    t.SetIsOnWithoutNotify(true);
    ui.Tap({50, 50});
    EXPECT_FALSE(t.isOn());
    ui.Tap({50, 50});
    EXPECT_TRUE(t.isOn());
    t.SetIsOn(true);  // no change, no report
    t.SetIsOn(false);
    t.SetInteractable(false);
    ui.Tap({50, 50});
    EXPECT_FALSE(t.isOn());
    // The taps report false and then true, SetIsOn(true) reports nothing, SetIsOn(false) reports
    // false, and the tap on the toggle that is not interactable reports nothing.
    EXPECT_EQ(values, (std::vector<bool>{false, true, false}));

    // Its dot is shown only while it is on, however it was switched.
    Image& dot = *ui.Box("Dot", {10, 10}, {20, 20}, &t.gameObject()).GetComponent<Image>();
    // The dot is attached while the toggle is off; its visibility is checked after the next
    // switch, once silent and once with a report.
    t.graphic = dot.ref<Graphic>();
    t.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(dot.enabled());
    t.SetIsOn(false);
    EXPECT_FALSE(dot.enabled());
}

// A panel that can be dragged, with a button on it.
struct DragRecorder : Component, DragHandler {
    std::vector<std::string> calls;
    PointerEventData last;
    void OnBeginDrag(const PointerEventData& d) override { Record("begin", d); }
    void OnDrag(const PointerEventData& d) override { Record("drag", d); }
    void OnEndDrag(const PointerEventData& d) override { Record("end", d); }
    // Keeps a copy of the event data, so a test can still look at it after the frame has ended.
    void Record(const char* what, const PointerEventData& d) {
        calls.push_back(what);
        last = d;
    }
};

class DragTest : public ::testing::Test {
protected:
    // The button sits at (200, 200) to (400, 300) on the screen, with kOn at its centre. A press
    // there is a click for the button and possibly a drag for the panel beneath it.
    DragTest() {
        GameObject& panel = ui.Box("Panel", {100, 100}, {800, 400});
        drag = &panel.AddComponent<DragRecorder>();
        button = &ui.Box("Button", {100, 100}, {200, 100}, &panel).AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    static constexpr Vector2 kOn{300, 250};
    UiWorld ui;
    DragRecorder* drag = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

using Calls = std::vector<std::string>;

TEST_F(DragTest, PastTheThresholdTheDragTakesThePointerFromTheButton) {
    float threshold = EventSystem::DragThreshold();
    EXPECT_FLOAT_EQ(threshold, 14.4f);  // 2% of 720
    ui.Frame([](InputState& s) { s.FingerDown(1, kOn); });
    // 13.4 pixels from the press is still short of the threshold, so the button keeps its press.
    ui.Frame([=](InputState& s) { s.FingerMove(1, {kOn.x + threshold - 1, kOn.y}); });
    EXPECT_TRUE(drag->calls.empty());
    EXPECT_TRUE(button->isPressed());
    // Distance is measured from the press position: 15.4 pixels to the left crosses the threshold.
    // The first drag call comes in the same frame as the begin.
    ui.Frame([=](InputState& s) { s.FingerMove(1, {kOn.x - threshold - 1, kOn.y}); });
    EXPECT_EQ(drag->calls, (Calls{"begin", "drag"}));
    EXPECT_EQ(drag->last.pressPosition, kOn);
    // The delta runs from the previous pointer position, not from the press: from +13.4 to -15.4
    // is -28.8, twice the threshold.
    EXPECT_NEAR(drag->last.delta.x, -2 * threshold, 1e-3);
    EXPECT_TRUE(ui.events.IsDragging(0));
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(ui.events.pressedObject(0), nullptr);
    // Coming back over the button does not return the press to it, so the release below ends the
    // drag without a click.
    ui.Frame([=](InputState& s) { s.FingerMove(1, kOn); });
    ui.Frame([=](InputState& s) { s.FingerUp(1, kOn); });
    EXPECT_EQ(drag->calls, (Calls{"begin", "drag", "drag", "end"}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(ui.events.IsDragging(0));
}

TEST_F(DragTest, ADragEndsWhenThePointerIsCancelledOrItsTargetGoes) {
    ui.Frame([](InputState& s) { s.FingerDown(1, kOn); });
    ui.Frame([](InputState& s) { s.FingerMove(1, {kOn.x + 100, kOn.y}); });
    ui.Frame([](InputState& s) { s.ReleaseAll(); });  // the window lost focus
    EXPECT_EQ(drag->calls, (Calls{"begin", "drag", "end"}));

    drag->calls.clear();
    ui.Frame([](InputState& s) { s.FingerDown(1, kOn); });
    ui.Frame([](InputState& s) { s.FingerMove(1, {kOn.x + 100, kOn.y}); });
    // The recorder is destroyed along with its panel, so drag must not be read after this; only
    // clicks is checked. The move and release that follow must cope with a drag that has lost its
    // target.
    ui.world.Destroy(drag->gameObject());
    ui.Frame([](InputState& s) { s.FingerMove(1, {kOn.x + 200, kOn.y}); });
    ui.Frame([](InputState& s) { s.FingerUp(1, kOn); });
    EXPECT_EQ(clicks, 0);
}

// The level's pedals: triggers that act on down and up.
class PedalTest : public ::testing::Test {
protected:
    PedalTest() {
        gas = &ui.Box("GasPedal", {1000, 0}, {200, 200}).AddComponent<PointerTrigger>();
        jump = &ui.Box("JumpButton", {0, 0}, {200, 200}).AddComponent<PointerTrigger>();
        for (auto [name, t] : {std::pair{"gas", gas}, std::pair{"jump", jump}}) {
            // The listeners outlive this loop, so each one captures its own copy of the name.
            std::string n = name;
            t->onPointerDown.AddPersistentListener([this, n](const PointerEventData&) { calls.push_back(n + ".down"); });
            t->onPointerUp.AddPersistentListener([this, n](const PointerEventData&) { calls.push_back(n + ".up"); });
            t->onPointerClick.AddListener([this, n](const PointerEventData&) { calls.push_back(n + ".click"); });
        }
    }
    static constexpr Vector2 kGas{1100, 100};
    static constexpr Vector2 kJump{100, 100};
    UiWorld ui;
    PointerTrigger* gas = nullptr;
    PointerTrigger* jump = nullptr;
    std::vector<std::string> calls;
};

TEST_F(PedalTest, GasStaysHeldWhileAnotherFingerTapsJump) {
    ui.Frame([](InputState& s) { s.FingerDown(1, kGas); });
    EXPECT_EQ(calls, Calls{"gas.down"});
    // A second finger becomes a pointer of its own, with its own pressed element, so its full tap
    // leaves the gas pedal held.
    ui.Tap(kJump, 2);
    ui.Frame();
    EXPECT_EQ(calls, (Calls{"gas.down", "jump.down", "jump.up", "jump.click"}));
    EXPECT_EQ(ui.events.pressedObject(0), &gas->gameObject());
    calls.clear();
    ui.Frame([](InputState& s) { s.FingerUp(1, kGas); });
    EXPECT_EQ(calls, (Calls{"gas.up", "gas.click"}));
}

TEST_F(PedalTest, TheUpComesToThePressedPedalWhereverTheFingerLifts) {
    PointerEventData up;
    gas->onPointerUp.AddListener([&](const PointerEventData& d) { up = d; });
    ui.Frame([](InputState& s) { s.FingerDown(1, kGas); });
    // The pointer ends up over the other pedal, which hears nothing: the up goes to the pedal that
    // took the press, and no click follows.
    ui.Frame([](InputState& s) { s.FingerMove(1, kJump); });
    ui.Frame([](InputState& s) { s.FingerUp(1, kJump); });
    EXPECT_EQ(calls, (Calls{"gas.down", "gas.up"}));
    // Finger ids and pointer ids differ: finger 1 is the first one down and becomes pointer 0.
    EXPECT_EQ(up.pointerId, 0);
    EXPECT_EQ(up.pressPosition, kGas);
    EXPECT_EQ(up.position, kJump);
    // The hit is what lies under the release point, even though the event is delivered to the gas
    // pedal.
    EXPECT_EQ(up.hit, &jump->gameObject());
}

TEST_F(PedalTest, LosingFocusLiftsHeldPedalsWithoutClicks) {
    // One touch and one mouse press are held together, so letting go must cover both kinds of
    // pointer. Both are still over their pedals, yet no click may follow.
    ui.Frame([](InputState& s) {
        s.FingerDown(1, kGas);
        s.MouseButtonDown(0, kJump);
    });
    ui.Frame([](InputState& s) { s.ReleaseAll(); });
    EXPECT_EQ(calls, (Calls{"gas.down", "jump.down", "gas.up", "jump.up"}));
}

TEST_F(PedalTest, WithMultiTouchOffASecondFingerDoesNothing) {
    Input::multiTouchEnabled = false;
    ui.Frame([](InputState& s) { s.FingerDown(1, kGas); });
    ui.Tap(kJump, 2);
    EXPECT_EQ(calls, Calls{"gas.down"});
}

TEST_F(PedalTest, RemovingAllTriggersSilencesThePedal) {
    // Persistent listeners go too, unlike with a button's RemoveAllListeners: the recorded down
    // and up are persistent ones, and calls still stays empty.
    gas->RemoveAllTriggers();
    ui.Tap(kGas);
    EXPECT_TRUE(calls.empty());
}

TEST_F(PedalTest, PointerOverUiIsKnownPerPointer) {
    ui.Frame([](InputState& s) {
        s.FingerDown(1, kGas);
        s.FingerDown(2, {600, 600});
    });
    EXPECT_TRUE(ui.events.IsPointerOverUI(0));
    EXPECT_FALSE(ui.events.IsPointerOverUI(1));
    // A pointer that never went down gives false, not an error.
    EXPECT_FALSE(ui.events.IsPointerOverUI(5));
}

}  // namespace
