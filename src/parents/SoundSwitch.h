#pragma once
#include "platform/core/Component.h"

// One of the parents page's two switches, on a toggle: the menu music, or every other sound. It
// shows the stored state when the page opens and, flipped, turns the sound on or off at once and
// stores it (SoundManager), with a click when the sounds are on.
class SoundSwitch : public engine::Component {
public:
    enum class Sound { Music, Sounds };
    Sound sound = Sound::Music;

    void Awake() override;

private:
    void Flipped(bool on);
};
