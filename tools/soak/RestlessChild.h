#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputBackend.h"
#include "platform/input/KeyCode.h"

// A restless child at the controls, as input for a headless run on game time: taps anywhere and on
// whatever looks pressable, long presses, swipes, a palm of several fingers, the pedals held and
// the jump button hammered, keys mashed, the back key at random moments; and, between frames, the
// app losing focus and coming back, and the window changing shape. Every choice comes from its own
// seeded stream, so a seed plays the same child again and the game's own draws are left alone.
class RestlessChild : public engine::InputBackend {
public:
    // What the child does to the window, done by whoever runs the game.
    struct Window {
        std::function<void(bool paused)> focus;  // lost (true) or back (false)
        std::function<void(int width, int height)> resize;
    };
    // How often it does what, for the summary.
    struct Counts {
        long taps = 0, buttonTaps = 0, longPresses = 0, swipes = 0, palms = 0, drives = 0, jumps = 0, keys = 0,
             backKeys = 0, focusLosses = 0, resizes = 0, hintsFollowed = 0;
    };
    // Where the soak's own knowledge would have the child tap now, if anywhere: the right answer to
    // a grown-up's question, a way to a scene not seen yet.
    using Hint = std::function<std::optional<engine::Vector2>()>;

    RestlessChild(std::uint64_t seed, Window window);

    // Follows `hint` in `share` of its acts where it has one: so that the pages behind the parental
    // gate and every level are visited too, which a child alone reaches only by luck.
    void Follow(double share, Hint hint) { hints_.push_back({share, std::move(hint)}); }
    // The game was opened again (after the child quit it): its clock starts afresh, nothing is held.
    void Relaunched();
    // Window events due by now (seconds of the run); call between frames.
    void BetweenFrames(double now);
    void Poll(engine::InputState& state) override;
    const Counts& counts() const { return counts_; }

private:
    struct Finger {
        std::int64_t source;
        engine::Vector2 from, to;  // slides from `from` to `to` while held
        double down, up;           // seconds of the run
    };
    struct HeldKey {
        engine::KeyCode key;
        double up;
    };
    double Uniform(double lo, double hi);
    bool Chance(double p);
    engine::Vector2 AnyPoint();
    // The centre of a control a child would press: a button, toggle or pedal on screen.
    std::optional<engine::Vector2> AnyControl();
    void Press(engine::InputState& state, engine::Vector2 from, engine::Vector2 to, double now, double hold);
    void Key(engine::InputState& state, engine::KeyCode key, double now, double hold);
    void Act(engine::InputState& state, double now);
    void Drive(engine::InputState& state, double now);

    std::mt19937_64 rng_;
    Window window_;
    Counts counts_;
    std::vector<Finger> fingers_;
    std::vector<HeldKey> keys_;
    std::int64_t nextSource_ = 1;
    double nextAct_ = 0.5;
    double focusBackAt_ = -1;  // while the app is away
    bool releaseAll_ = false;  // it went away: what was held ends, as the window's devices do
    double nextWindowEvent_ = 20;
    double drivingUntil_ = -1, nextJump_ = 0;
    std::int64_t pedalFinger_ = 0;  // the finger on a pedal for the drive
    bool absorbed_ = false;  // in a drive that takes all of the child
    std::vector<std::pair<double, Hint>> hints_;
};
