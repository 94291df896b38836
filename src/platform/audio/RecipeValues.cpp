/*
 * Turns the text values of a recipe into numbers, chords and pairs, and throws ValueError at the
 * first one that is malformed or out of range. ReadChord and ReadPair cut their text with Split
 * and pass the pieces to NoteFrequency and ReadNumber, which refuse an empty piece.
 */
#include "platform/audio/RecipeValues.h"

#include <cmath>
#include <sstream>

#include "platform/audio/NoteNames.h"
#include "platform/core/Charconv.h"

namespace engine {
namespace {
std::string Quote(std::string_view text) {
    // Built by appending: GCC 12 warns wrongly about "literal" + std::string at -O3.
    std::string quoted = "'";
    return quoted.append(text).append("'");
}

std::string Range(float min, float max) {
    std::ostringstream out;
    out << min << " to " << max;
    return out.str();
}
}  // namespace

// The parts are views into text, so they last only as long as its characters do. Empty parts are
// kept: "C4++E4" gives "C4", "" and "E4", and empty text gives one empty part, so the result is
// never empty.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

float ReadNumber(std::string_view key, std::string_view value, float min, float max) {
    float number = 0.0f;
    const char* end = value.data() + value.size();
    auto result = FromChars(value.data(), end, number);
    // The end check refuses trailing characters, as in "12x". NaN has to be caught here because it
    // would pass both comparisons of the range check below.
    if (value.empty() || result.ec != std::errc{} || result.ptr != end || !std::isfinite(number))
        throw ValueError{Quote(key) + " needs a number, not " + Quote(value)};
    // Both limits are themselves allowed.
    if (number < min || number > max)
        throw ValueError{Quote(key) + " must be " + Range(min, max) + ", not " + std::string(value)};
    return number;
}

int ReadCount(std::string_view key, std::string_view value, int min, int max) {
    int number = 0;
    const char* end = value.data() + value.size();
    // Reading into an int stops at a decimal point, so "2.5" fails the end check instead of being
    // cut to 2.
    auto result = FromChars(value.data(), end, number);
    if (value.empty() || result.ec != std::errc{} || result.ptr != end)
        throw ValueError{Quote(key) + " needs a whole number, not " + Quote(value)};
    if (number < min || number > max)
        throw ValueError{Quote(key) + " must be " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
                         std::string(value)};
    return number;
}

std::vector<float> ReadChord(std::string_view key, std::string_view value) {
    std::vector<float> pitches;
    for (std::string_view note : Split(value, '+')) {
        auto hz = NoteFrequency(note);
        if (!hz) throw ValueError{Quote(key) + ": " + Quote(note) + " is not a note (like A4, C#5, Bb3) or a frequency in Hz"};
        if (*hz > 20000.0f) throw ValueError{Quote(key) + ": " + Quote(note) + " is above 20000 Hz"};
        pitches.push_back(*hz);
    }
    // Counted after the loop, so a bad note among too many is the error that gets reported.
    if (pitches.size() > 8) throw ValueError{Quote(key) + " holds at most 8 notes"};
    return pitches;
}

std::pair<float, float> ReadPair(std::string_view key, std::string_view value, float maxFirst, float maxSecond) {
    const auto parts = Split(value, ':');
    // "5:0.3" passes as two parts; "5" gives one and "1:2:3" three, and both are refused.
    if (parts.size() != 2) throw ValueError{Quote(key) + " needs two numbers as a:b, not " + Quote(value)};
    return {ReadNumber(key, parts[0], 0.0f, maxFirst), ReadNumber(key, parts[1], 0.0f, maxSecond)};
}

}  // namespace engine
