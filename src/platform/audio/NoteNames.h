#pragma once
#include <optional>
#include <string_view>

namespace engine {

// "A4" is 440 Hz; letters A to G, then '#' or 'b', then the octave (0 to 9).
// A plain number is taken as Hz. Empty when the text is neither.
std::optional<float> NoteFrequency(std::string_view text);

}  // namespace engine
