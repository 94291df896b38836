/*
 * Turns one note or frequency into Hz. A leading digit sends the whole text down the number path;
 * anything else is read as letter, accidental and octave, and converted through a MIDI note
 * number.
 */
#include "platform/audio/NoteNames.h"

#include <cctype>
#include <cmath>

#include "platform/core/Charconv.h"

namespace engine {

std::optional<float> NoteFrequency(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (std::isdigit(static_cast<unsigned char>(text[0]))) {
        float hz = 0.0f;
        auto [end, error] = FromChars(text.data(), text.data() + text.size(), hz);
        if (error != std::errc{} || end != text.data() + text.size() || !(hz > 0.0f)) return std::nullopt;
        return hz;
    }
    // Semitones of each letter above C.
    static constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kLetterSemitones[letter - 'A'];
    size_t at = 1;
    if (at < text.size() && (text[at] == '#' || text[at] == 'b')) {
        semitone += text[at] == '#' ? 1 : -1;
        ++at;
    }
    // Exactly one digit must be left, so "A", "A#" and "A10" are all refused.
    if (at + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return std::nullopt;
    const int octave = text[at] - '0';
    // A4 gives (4 + 1) * 12 + 9 = 69, hence exactly 440 Hz below; Cb4 gives 59, the same as B3.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

}  // namespace engine
