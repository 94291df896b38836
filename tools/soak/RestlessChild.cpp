/*
 * Plays the game at random from a seed, turning draws into touches, drags, key presses, focus
 * losses and window resizes. Poll carries the input: it moves or ends what is held, keeps a drive
 * going, then runs the acts that are due. Press and Key send the start of a touch or key at once
 * and queue its end for a later Poll. BetweenFrames changes the window and shares focusBackAt_ and
 * releaseAll_ with Poll, so that input stops while the app is away. Times are absolute, and -1 in
 * focusBackAt_ or drivingUntil_ means that nothing is running.
 */
#include "RestlessChild.h"

#include <algorithm>
#include <array>

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UI.h"

using namespace engine;

namespace {
// Shapes of screens the game meets: phones both ways, tablets, desktop windows, and odd ones.
constexpr std::array<std::pair<int, int>, 9> kShapes = {{{1280, 720}, {2340, 1080}, {1080, 2340}, {1024, 768}, {768, 1024},
                                                         {1920, 1080}, {800, 600}, {320, 240}, {3000, 400}}};
// Escape and Back are left out because Act gives them a smaller share of their own.
constexpr std::array<KeyCode, 10> kMashed = {KeyCode::Left,  KeyCode::Right, KeyCode::Up,     KeyCode::Down, KeyCode::Space,
                                             KeyCode::Return, KeyCode::A,    KeyCode::D,      KeyCode::Tab,  KeyCode::PadSouth};
}  // namespace

RestlessChild::RestlessChild(std::uint64_t seed, Window window) : rng_(seed), window_(std::move(window)) {}

// Every random choice in this file draws from rng_, so adding, dropping or reordering a draw
// changes all the later choices of a given seed.
double RestlessChild::Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
bool RestlessChild::Chance(double p) { return Uniform(0, 1) < p; }

Vector2 RestlessChild::AnyPoint() {
    return {static_cast<float>(Uniform(0, Screen::width())), static_cast<float>(Uniform(0, Screen::height()))};
}

// Gives the centre of a control's visible part, or nothing when there is no world or no control on
// the screen.
std::optional<Vector2> RestlessChild::AnyControl() {
    World* world = World::current();
    if (!world) return std::nullopt;
    // A big button draws a child's finger more than a small one: each is picked in proportion to
    // its size on the screen.
    std::vector<Vector2> controls;
    std::vector<double> sizes;
    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    for (const auto& c : world->allComponents()) {
        if (c->destroyPending() || !c->isActiveAndEnabled()) continue;
        if (!dynamic_cast<Selectable*>(c.get()) && !dynamic_cast<PointerTrigger*>(c.get())) continue;
        auto* rect = c->gameObject().GetComponent<RectTransform>();
        if (!rect) continue;
        // Only the part on the screen counts, both for the weight and for the point, so a
        // half-hidden button weighs half and is still tapped where it shows.
        const Rect area = Intersection(rect->ScreenRect(), screen);
        if (area.width * area.height <= 0) continue;
        controls.push_back(area.center());
        sizes.push_back(static_cast<double>(area.width) * area.height);
    }
    if (controls.empty()) return std::nullopt;
    // Areas serve as weights: beside a 100x60 button (6000), a 300x200 one (60000) is picked 10
    // times in 11. The weights must not be empty or all zero, which the checks above ensure.
    return controls[std::discrete_distribution<size_t>(sizes.begin(), sizes.end())(rng_)];
}

// Each press takes a fresh source number, so overlapping fingers stay apart and Poll lifts the
// right one.
void RestlessChild::Press(InputState& state, Vector2 from, Vector2 to, double now, double hold) {
    const std::int64_t source = nextSource_++;
    state.FingerDown(source, from);
    fingers_.push_back({source, from, to, now, now + hold});
}

void RestlessChild::Key(InputState& state, KeyCode key, double now, double hold) {
    // A key already held keeps its first release time. A second entry would let the earlier of the
    // two ends release the key while the other still counts it as held.
    if (std::any_of(keys_.begin(), keys_.end(), [key](const HeldKey& k) { return k.key == key; })) return;
    state.KeyDown(key);
    keys_.push_back({key, now + hold});
}

// Drops all held input without sending releases and sets times for a clock that starts again near
// zero. The counts, the random state and the source numbers carry on.
void RestlessChild::Relaunched() {
    fingers_.clear();
    keys_.clear();
    releaseAll_ = false;
    focusBackAt_ = -1;
    drivingUntil_ = -1;
    absorbed_ = false;
    nextAct_ = 0.5;
    nextWindowEvent_ = Uniform(10, 90);
}

// While the app is away, the only event that can come is its return; the next focus loss or resize
// is timed from then.
void RestlessChild::BetweenFrames(double now) {
    if (focusBackAt_ >= 0) {
        if (now < focusBackAt_) return;
        focusBackAt_ = -1;
        if (window_.focus) window_.focus(false);
        nextWindowEvent_ = now + Uniform(10, 90);
        return;
    }
    if (now < nextWindowEvent_) return;
    if (Chance(0.6)) {
        ++counts_.focusLosses;
        fingers_.clear();
        keys_.clear();
        // There is no InputState here, so the release is left to the next Poll, which does it even
        // while the app is away.
        releaseAll_ = true;
        drivingUntil_ = -1;
        absorbed_ = false;
        focusBackAt_ = now + Uniform(0.2, 8);
        // The callback gets true when focus is lost and false when it returns.
        if (window_.focus) window_.focus(true);
    } else {
        ++counts_.resizes;
        auto [w, h] = kShapes[std::uniform_int_distribution<size_t>(0, kShapes.size() - 1)(rng_)];
        if (window_.resize) window_.resize(w, h);
        nextWindowEvent_ = now + Uniform(10, 90);
    }
}

void RestlessChild::Poll(InputState& state) {
    const double now = Time::unscaledTime();
    if (releaseAll_) {
        state.ReleaseAll();
        releaseAll_ = false;
    }
    if (focusBackAt_ >= 0) return;  // nobody plays an app that is away

    for (auto it = fingers_.begin(); it != fingers_.end();) {
        // The share of the path covered: down at 10.0, up at 10.5 and now 10.25 gives 0.5. A press
        // with no length counts as finished, which avoids dividing by zero.
        const double t = it->up > it->down ? std::clamp((now - it->down) / (it->up - it->down), 0.0, 1.0) : 1.0;
        const Vector2 at = it->from + (it->to - it->from) * static_cast<float>(t);
        if (now >= it->up) {
            state.FingerUp(it->source, at);
            it = fingers_.erase(it);
        } else {
            if (it->to != it->from) state.FingerMove(it->source, at);
            ++it;
        }
    }
    for (auto it = keys_.begin(); it != keys_.end();) {
        if (now >= it->up) {
            state.KeyUp(it->key);
            it = keys_.erase(it);
        } else {
            ++it;
        }
    }
    // Runs before the acts, so that an act in this frame already sees a drive that has ended.
    if (drivingUntil_ >= 0) Drive(state, now);
    // Several acts may fall in one frame: a child's taps are not kept to the frame rate.
    for (int burst = 0; now >= nextAct_ && burst < 8; ++burst) {
        Act(state, now);
        // One time in ten the next act is due at once, in this same frame. During a drive the gaps
        // are longer.
        nextAct_ += Chance(0.1) ? 0.0 : Uniform(0.05, drivingUntil_ >= 0 ? 2.5 : 1.2);
    }
    // Acts still overdue after the burst are dropped, so a long absence isn't followed by frames
    // full of catching up.
    if (nextAct_ < now) nextAct_ = now;
}

// One foot on the gas for a while, the jump button hammered now and then.
void RestlessChild::Drive(InputState& state, double now) {
    if (now >= drivingUntil_ || !UI::ScreenCentreOf("GasPedal")) {
        // The level is gone (finished, left, paused): the foot comes off the pedal with it, as a
        // child's finger leaves the screen that changed under it.
        for (Finger& f : fingers_)
            if (f.source == pedalFinger_) f.up = std::min(f.up, now);
        drivingUntil_ = -1;
        return;
    }
    if (now >= nextJump_) {
        if (auto jump = UI::ScreenCentreOf("JumpButton")) {
            ++counts_.jumps;
            Press(state, *jump, *jump, now, Uniform(0.02, 0.4));
        }
        // Set even when no jump button was found, so the next look also waits.
        nextJump_ = now + Uniform(0.5, 6);
    }
}

void RestlessChild::Act(InputState& state, double now) {
    if (absorbed_ && now < drivingUntil_) return;  // eyes on the truck, both hands on the pedals
    // Drive ends a drive without clearing this flag, so it is cleared here.
    absorbed_ = false;
    const std::optional<Vector2> gas = UI::ScreenCentreOf("GasPedal");
    // Hints are tried in order, each with its own roll: with shares 0.3 and 0.4 and both giving a
    // point, the second is followed in 0.7 * 0.4 = 0.28 of the acts.
    for (const auto& [share, hint] : hints_)
        if (Chance(share))
            if (std::optional<Vector2> at = hint()) {
                ++counts_.hintsFollowed;
                Press(state, *at, *at, now, Uniform(0.03, 0.2));
                return;
            }
    const double roll = Uniform(0, 1);
    // In a level with no foot on the gas yet, driving comes first; while driving, the other hand
    // taps, presses and mashes around.
    if (gas && drivingUntil_ < 0 && roll < 0.35) {
        ++counts_.drives;
        // Now and then the child is taken by the drive and does nothing else until it ends: so
        // levels get finished too.
        absorbed_ = Chance(0.3);
        const double hold = absorbed_ ? Uniform(20, 90) : Uniform(2, 30);
        drivingUntil_ = now + hold;
        nextJump_ = now + Uniform(0.5, 4);
        // Must come before Press, which takes this number for the pedal's finger; Drive finds the
        // finger by it.
        pedalFinger_ = nextSource_;
        if (Chance(0.15)) {
            if (auto brake = UI::ScreenCentreOf("BrakePedal")) Press(state, *brake, *brake, now, Uniform(0.5, 3));
        } else {
            Press(state, *gas, *gas, now, hold);
        }
        return;
    }
    const double pick = Uniform(0, 1);
    // The limits are cumulative: 30% taps, 32% controls, 6% long presses, 12% swipes, 6% palms,
    // 7.5% keys, 1.5% back keys and 5% nothing.
    if (pick < 0.30) {
        ++counts_.taps;
        const Vector2 p = AnyPoint();
        Press(state, p, p, now, Uniform(0.02, 0.25));
    } else if (pick < 0.62) {
        if (auto control = AnyControl()) {
            ++counts_.buttonTaps;
            Press(state, *control, *control, now, Uniform(0.02, 0.3));
        }
    } else if (pick < 0.68) {
        ++counts_.longPresses;
        const Vector2 p = Chance(0.5) ? AnyControl().value_or(AnyPoint()) : AnyPoint();
        Press(state, p, p, now, Uniform(0.8, 5));
    } else if (pick < 0.80) {
        ++counts_.swipes;
        const Vector2 from = AnyPoint();
        // The end isn't clamped, so a swipe may run off the screen: from x 1200 on a 1280 wide
        // screen, a draw of 0.5 ends at 1840.
        Vector2 to = from + Vector2{static_cast<float>(Uniform(-1, 1) * Screen::width()), static_cast<float>(Uniform(-0.3, 0.3) * Screen::height())};
        Press(state, from, to, now, Uniform(0.08, 1.0));
    } else if (pick < 0.86) {
        ++counts_.palms;
        const int fingers = std::uniform_int_distribution<int>(2, 6)(rng_);
        const Vector2 centre = AnyPoint();
        for (int i = 0; i < fingers; ++i) {
            const Vector2 off{static_cast<float>(Uniform(-120, 120)), static_cast<float>(Uniform(-120, 120))};
            const Vector2 drift{static_cast<float>(Uniform(-60, 60)), static_cast<float>(Uniform(-60, 60))};
            // All the fingers land in the same frame, but each drifts and lifts in its own time.
            Press(state, centre + off, centre + off + drift, now, Uniform(0.05, 2.5));
        }
    } else if (pick < 0.935) {
        ++counts_.keys;
        Key(state, kMashed[std::uniform_int_distribution<size_t>(0, kMashed.size() - 1)(rng_)], now, Uniform(0.02, 1.5));
    } else if (pick < 0.95) {
        ++counts_.backKeys;
        Key(state, Chance(0.5) ? KeyCode::Escape : KeyCode::Back, now, Uniform(0.02, 0.2));
    }
    // else: a moment of doing nothing
}
