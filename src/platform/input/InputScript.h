#pragma once
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

namespace engine {

// Where a scripted step acts: "ui:NAME" (the centre of the active UI object of that name, found
// when the step is played), "point:X,Y" (screen pixels, origin bottom-left) or "key:NAME".
struct InputTarget {
    enum class Kind { Ui, Point, Key };
    Kind kind = Kind::Point;
    std::string text;  // as written, to match a release with its press
    std::string uiName;
    Vector2 point;
    KeyCode key = KeyCode::None;
};

// press: hold a finger (or key) down until its release. release: lift the finger pressed on the
// same target (or the key). tap: press and release inside one frame. move: slide the most
// recently pressed finger that is still held to the target.
enum class InputVerb { Press, Release, Tap, Move };

struct InputStep {
    double at = 0;  // seconds of the run, counted by frames whatever the time scale
    InputVerb verb = InputVerb::Press;
    InputTarget target;
    size_t index = 0;  // position in the script, for messages
};

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a script: a JSON array of steps such as {"at": 0.5, "press": "ui:GasPedal"}. Throws
// InputScriptError naming the step (counted from 0) for text that is not JSON, a step without a
// time, an unknown verb or a target that cannot be read. Steps are returned in time order; steps
// with the same time keep the order of the file.
std::vector<InputStep> ParseInputScript(std::string_view json);
InputTarget ParseInputTarget(std::string_view text);  // throws InputScriptError

// The latest step a script may have, in seconds of the run: the longest run the program takes.
inline constexpr double kLatestScriptStep = 1e7;

// The largest script file read: far more than a script of 80,000 taps needs, and a bound when the
// file named is endless (a device or a pipe).
inline constexpr size_t kMaxInputScriptBytes = size_t{64} << 20;

// Reads a script file's text. Throws InputScriptError for what is not a file (a folder, a named
// pipe, a device: refused at once), a file that cannot be read, an empty one (no script at all) or
// one larger than kMaxInputScriptBytes.
std::string ReadInputScriptText(const std::filesystem::path& file);

// Reads and parses a script file: ReadInputScriptText's refusals and what ParseInputScript refuses.
std::vector<InputStep> ReadInputScriptFile(const std::filesystem::path& file);

}  // namespace engine
