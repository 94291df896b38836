#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputBackend.h"

// A child who knows the way: through the menus to a level, the gas held (the jump tapped now and
// then) until the level's completed panel shows, back out through the menus, and again with the
// next level and the next truck. Each errand waits until its control is on the screen, so the run
// follows the game at whatever pace it goes; an errand whose control never shows is given up after
// a minute of game time. Every menu choice and every level finished is a save of the preferences
// or of the progress.
class Errands : public engine::InputBackend {
public:
    explicit Errands(int rounds);
    void Poll(engine::InputState& state) override;
    bool done() const { return next_ >= errands_.size(); }

private:
    struct Errand {
        std::string control;
        bool drive = false;  // hold the gas until `control` shows, then tap it
    };
    std::vector<Errand> errands_;
    size_t next_ = 0;
    std::optional<double> since_;  // game time when the current errand began
    std::optional<double> pedalSince_;  // since when the gas pedal is on the screen
    double nextJump_ = 0;
    bool gasHeld_ = false;
    std::int64_t source_ = 1;
};
