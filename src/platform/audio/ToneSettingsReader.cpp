/*
 * Maps the text keys of a recipe onto the fields of a ToneSettings, with the range or the words
 * allowed for each. ApplyToneSetting handles one key per call and leaves the other fields alone,
 * so a tone builds up over calls and a repeated key replaces its earlier value.
 */
#include "platform/audio/ToneSettingsReader.h"

#include <string>
#include <tuple>

#include "platform/audio/RecipeValues.h"

namespace engine {

// Kept by hand beside the chain in ApplyToneSetting: a new key there needs a name here. The second
// spellings freq and dur are left out.
std::string_view ToneSettingNames() {
    return "wave, duty, color, note, to, glide, vibrato, tremolo, detune, partials, attack, decay, sustain, "
           "hold, release, gain, lowpass, lowpass_to, highpass, highpass_to, bandpass, bandpass_to, q, drive, legato";
}

bool ApplyToneSetting(ToneSettings& tone, std::string_view key, std::string_view value) {
    constexpr float kMaxHz = 20000.0f;
    if (key == "wave") {
        if (value == "sine") tone.wave = Wave::Sine;
        else if (value == "triangle") tone.wave = Wave::Triangle;
        else if (value == "square") tone.wave = Wave::Square;
        else if (value == "saw") tone.wave = Wave::Saw;
        else if (value == "noise") tone.wave = Wave::Noise;
        else throw ValueError{"'wave' is sine, triangle, square, saw or noise, not '" + std::string(value) + "'"};
    } else if (key == "color") {
        if (value == "white") tone.color = NoiseColor::White;
        else if (value == "pink") tone.color = NoiseColor::Pink;
        else if (value == "brown") tone.color = NoiseColor::Brown;
        else throw ValueError{"'color' is white, pink or brown, not '" + std::string(value) + "'"};
    } else if (key == "duty") {
        tone.duty = ReadNumber(key, value, 0.05f, 0.95f);
    } else if (key == "note" || key == "freq") {
        tone.pitches = ReadChord(key, value);
    } else if (key == "to") {
        const auto pitches = ReadChord(key, value);
        // RenderTone shifts the whole chord by one ratio, so a single target is enough.
        if (pitches.size() != 1) throw ValueError{"'to' is one note"};
        tone.glideTo = pitches[0];
    } else if (key == "glide") {
        // 0 makes the glide last as long as the hold.
        tone.glideTime = ReadNumber(key, value, 0.0f, 60.0f);
    } else if (key == "vibrato") {
        // Rate in Hz, depth in semitones either way.
        std::tie(tone.vibratoRate, tone.vibratoDepth) = ReadPair(key, value, 50.0f, 24.0f);
    } else if (key == "tremolo") {
        // Depth 1 reaches silence at the bottom of the swing.
        std::tie(tone.tremoloRate, tone.tremoloDepth) = ReadPair(key, value, 100.0f, 1.0f);
    } else if (key == "detune") {
        // In cents: 100 is a semitone, and 0 adds no second voice.
        tone.detune = ReadNumber(key, value, -100.0f, 100.0f);
    } else if (key == "partials") {
        // The new list replaces the old one rather than adding to it.
        tone.partials.clear();
        for (std::string_view part : Split(value, ',')) {
            auto [ratio, amplitude] = ReadPair(key, part, 64.0f, 4.0f);
            // A partial at ratio 0 would stand still at phase 0 and add nothing but silence.
            if (ratio <= 0.0f) throw ValueError{"'partials': a ratio must be above 0"};
            tone.partials.push_back({ratio, amplitude});
        }
        if (tone.partials.size() > 32) throw ValueError{"'partials' holds at most 32 partials"};
    } else if (key == "attack") {
        tone.attack = ReadNumber(key, value, 0.0f, 30.0f);
    } else if (key == "decay") {
        tone.decay = ReadNumber(key, value, 0.0f, 30.0f);
    } else if (key == "sustain") {
        tone.sustain = ReadNumber(key, value, 0.0f, 1.0f);
    } else if (key == "hold" || key == "dur") {
        tone.hold = ReadNumber(key, value, 0.0f, 60.0f);
    } else if (key == "release") {
        tone.release = ReadNumber(key, value, 0.0f, 30.0f);
    } else if (key == "gain") {
        tone.gain = ReadNumber(key, value, 0.0f, 4.0f);
    } else if (key == "lowpass") {
        tone.lowpass = ReadNumber(key, value, 0.0f, kMaxHz);
    } else if (key == "lowpass_to") {
        // A sweep needs its start: without lowpass this has no effect, and 0 means no sweep. The
        // highpass and bandpass pairs work alike.
        tone.lowpassTo = ReadNumber(key, value, 0.0f, kMaxHz);
    } else if (key == "highpass") {
        tone.highpass = ReadNumber(key, value, 0.0f, kMaxHz);
    } else if (key == "highpass_to") {
        tone.highpassTo = ReadNumber(key, value, 0.0f, kMaxHz);
    } else if (key == "bandpass") {
        tone.bandpass = ReadNumber(key, value, 0.0f, kMaxHz);
    } else if (key == "bandpass_to") {
        tone.bandpassTo = ReadNumber(key, value, 0.0f, kMaxHz);
    } else if (key == "q") {
        // One resonance serves all three filters.
        tone.resonance = ReadNumber(key, value, 0.1f, 30.0f);
    } else if (key == "drive") {
        tone.drive = ReadNumber(key, value, 0.0f, 20.0f);
    } else if (key == "legato") {
        tone.legato = ReadNumber(key, value, 0.05f, 1.0f);
    } else {
        // The tone is untouched here, so the caller may try the key elsewhere.
        return false;
    }
    return true;
}

}  // namespace engine
