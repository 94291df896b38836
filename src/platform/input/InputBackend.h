#pragma once
#include <string>

namespace engine {

class InputState;

// A source of input: the real devices (SdlInput) or a script (ScriptedInput). InputSystem asks it
// once per frame, at the start of the frame, to deliver what happened since the last one.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual void Poll(InputState& state) = 0;
    // Non-empty once the back end cannot go on (a script step that cannot be played); the program
    // checks it after every frame and stops the run with this message.
    virtual std::string error() const { return {}; }
    // Seconds into the run of a script's last step; 0 for the real devices.
    virtual double lastStepAt() const { return 0; }
};

}  // namespace engine
