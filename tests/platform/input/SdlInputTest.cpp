/*
 * Hands made-up SDL events to SdlInput and checks what a game would read from Input and
 * InputState. A helper fills in an SDL_Event, HandleEvent takes it in, and the next world frame
 * lets the InputSystem poll it, so key, pointer and pad checks come after a Frame call. Pause and
 * quit are different: they can be read straight after the event, without a frame. The screen is
 * fixed at 1280 by 720, which gives the pointer positions exact expected values.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInput.h"

using namespace engine;

namespace {

// Events are made by hand, as the program's event loop would pass them on; no window is needed.
class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() { world.AddSystem(system); }
    void SetUp() override { Screen::SetSize(1280, 720); }
    void Frame() { world.Frame(1.0f / 60.0f); }

    // A non-zero repeat marks the events SDL sends while a key is held down, as opposed to a fresh
    // press.
    void Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        sdl.HandleEvent(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, with y growing downward. The
    // default device is an ordinary touch device; SDL_MOUSE_TOUCHID marks touches that SDL made
    // from the mouse.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 3) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        sdl.HandleEvent(e);
    }
    // Positions are window pixels counted from the top. Passing SDL_TOUCH_MOUSEID as which marks a
    // click that SDL made from a touch.
    void MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        sdl.HandleEvent(e);
    }
    void PadButton(Uint32 type, Uint8 button, SDL_JoystickID pad = 0) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.which = pad;
        e.cbutton.button = button;
        sdl.HandleEvent(e);
    }
    // The value covers the whole signed 16-bit range, -32768 to 32767, with 0 at the centre.
    void PadStick(Sint16 value, SDL_JoystickID pad = 0) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = value;
        sdl.HandleEvent(e);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        sdl.HandleEvent(e);
    }

    World world;
    SdlInput sdl;
    // Must stay below sdl, since members are built in the order they are declared and this one is
    // built from it.
    InputSystem system{sdl};
};

TEST_F(SdlInputTest, KeysArriveAtTheNextFrameAndRepeatsAreNotPresses) {
    Key(SDL_KEYDOWN, SDLK_d);
    EXPECT_FALSE(Input::GetKey(KeyCode::D));  // not before the frame polls
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    // The key is still held, so the repeat must not count as a second press.
    Key(SDL_KEYDOWN, SDLK_d, 1);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
    Key(SDL_KEYUP, SDLK_d);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
}

TEST_F(SdlInputTest, TheDeviceBackKeyAndEscapeAreTheBackKey) {
    for (SDL_Keycode sym : {SDLK_AC_BACK, SDLK_ESCAPE}) {
        Key(SDL_KEYDOWN, sym);
        // Press and release both arrive before one frame, and the press must still be seen in it.
        Key(SDL_KEYUP, sym);
        Frame();
        EXPECT_TRUE(Input::BackKeyDown()) << sym;
        Frame();
        EXPECT_FALSE(Input::BackKeyDown());
    }
}

TEST_F(SdlInputTest, TouchesAreScreenPixelsFromTheBottomLeft) {
    Finger(SDL_FINGERDOWN, 11, 0.25f, 0.25f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // x is 0.25 * 1280 = 320; y is turned over, (1 - 0.25) * 720 = 540. The finger also moves the
    // mouse position.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(320, 540));
    EXPECT_EQ(Input::mousePosition(), Vector2(320, 540));
    Finger(SDL_FINGERMOTION, 11, 0.5f, 1.0f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(640, 0));
    Finger(SDL_FINGERUP, 11, 0.5f, 1.0f);
    Frame();
    // A lifted finger stays readable for the frame that reports its end.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, MouseIsFlippedAndCopiesMadeFromTheOtherDeviceAreDropped) {
    MouseButton(SDL_MOUSEBUTTONDOWN, 100, 20);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // 20 pixels from the top is 720 - 20 = 700 from the bottom.
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 700));
    MouseButton(SDL_MOUSEBUTTONUP, 100, 20);
    Frame();

    // A touch that SDL also reports as the mouse is one finger, not a finger and a mouse.
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID);
    // The copy in the other direction: a touch made from the mouse. It has the same finger id as
    // the real one, so only the device tells them apart.
    Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);
    Frame();
    ASSERT_EQ(InputState::Get().pointerEvents().size(), 1u);
    // The pointer id is 0 although SDL's finger id is 1, so SDL's ids are not passed through.
    EXPECT_EQ(InputState::Get().pointerEvents()[0].pointerId, 0);
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(SdlInputTest, PadButtonsAndStickDriveTheAxes) {
    PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    // The negative end reaches one further than the positive end, yet the axis must read exactly
    // -1.
    PadStick(-32768);
    Frame();
    EXPECT_EQ(Input::GetAxis("Jump"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    // About 9% of full travel. It must count as centred, or the last check, made with the stick
    // still here, would not read exactly 0.
    PadStick(3000);  // resting a little off centre
    PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    Frame();
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(SdlInputTest, AButtonHeldOnTwoPadsIsHeldUntilBothLetGo) {
    PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, 1);
    PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, 2);
    // With a single held flag for the button, this release would let go of it although pad 2 still
    // holds it.
    PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A, 1);
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::PadSouth));
    PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A, 2);
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::PadSouth));
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfEverythingAndReportsThePause) {
    std::vector<bool> pauses;
    sdl.onPause = [&](bool paused) { pauses.push_back(paused); };
    Key(SDL_KEYDOWN, SDLK_RIGHT);
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    Frame();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);  // reported once
    // True at once, before any frame has polled.
    EXPECT_TRUE(sdl.paused());
    Frame();
    // The held key is let go as a normal release, whereas the finger below ends as Cancel, so the
    // loss of focus does not look like a finished tap.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Right));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    ASSERT_EQ(InputState::Get().pointerEvents().size(), 1u);
    EXPECT_EQ(InputState::Get().pointerEvents()[0].type, PointerEventType::Cancel);

    // The finger's own release, arriving later, changes nothing.
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The finger was already cancelled, so this must not end it a second time.
    Finger(SDL_FINGERUP, 5, 0.5f, 0.5f);
    Frame();
    EXPECT_TRUE(InputState::Get().pointerEvents().empty());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    SDL_Event background{};
    // The window has its focus back by now, so this pause comes from the application event alone.
    background.type = SDL_APP_DIDENTERBACKGROUND;
    sdl.HandleEvent(background);
    EXPECT_EQ(pauses.back(), true);
}

// A page in another tab (or a minimised window) is hidden and unfocused; it plays on only once it
// is both shown and focused again, whichever comes first.
TEST_F(SdlInputTest, AHiddenWindowPausesUntilShownAndFocused) {
    std::vector<bool> pauses;
    sdl.onPause = [&](bool paused) { pauses.push_back(paused); };
    Window(SDL_WINDOWEVENT_HIDDEN);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(sdl.paused());
    Window(SDL_WINDOWEVENT_SHOWN);
    // Shown but still without focus, so the pause holds.
    EXPECT_TRUE(sdl.paused());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(sdl.paused());
    Window(SDL_WINDOWEVENT_HIDDEN);
    EXPECT_TRUE(sdl.paused());
    // Focus was not lost this time, so being shown is enough to resume.
    Window(SDL_WINDOWEVENT_SHOWN);
    EXPECT_FALSE(sdl.paused());
    // Six window events give four reports: onPause is called only when the paused state changes.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));
}

TEST_F(SdlInputTest, QuitIsRemembered) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(sdl.quitRequested());
    // No frame is run; the request is kept as soon as the event is handled.
    sdl.HandleEvent(quit);
    EXPECT_TRUE(sdl.quitRequested());
}

}  // namespace
