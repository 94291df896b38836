/*
 * Turns recipe text into a list of timed sounds, one line at a time. Run strips the comment, Cut
 * splits what is left into a Statement, and Handle checks it and passes it to the code for its
 * keyword. The lines that place sounds all end in Add, which enforces the limits and gives each
 * sound its seed. Order matters: an instrument must be defined before it is used, a tempo must
 * come before any length or sound, and a seed affects only the lines below it. The first error
 * ends the parse.
 */
#include "platform/audio/SoundRecipeParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "platform/audio/RecipeValues.h"
#include "platform/audio/SynthRandom.h"
#include "platform/audio/ToneSettingsReader.h"

namespace engine {
namespace {

constexpr double kMaxSeconds = 120.0;
constexpr size_t kMaxEvents = 20000;
// Seconds of oscillator work (a sound's length times its notes and partials) a recipe may
// ask for: the menu tune needs about 150, so a slip of the pen cannot stall the start.
constexpr double kMaxVoiceSeconds = 3000.0;

// An estimate of the work, not of the playing time: 1.5 s of hold and release on a three-note
// chord with detune and four partials counts as 1.5 × 6 × 4 = 36.
double VoiceSeconds(const ToneSettings& tone) {
    const double notes = static_cast<double>(tone.pitches.size()) * (tone.detune != 0.0f ? 2.0 : 1.0);
    return (tone.hold + tone.release) * notes * static_cast<double>(std::max<size_t>(tone.partials.size(), 1));
}

// One line cut into its keyword, bare words, key=value pairs and, after a ':', the
// tokens of a melody or a drum pattern.
struct Statement {
    // The views here point into the recipe text, so a Statement must not outlive it.
    std::string_view keyword;
    std::vector<std::string_view> words;
    std::vector<std::pair<std::string_view, std::string_view>> settings;
    // Unset when the line has no list; set but empty when nothing follows the ':'.
    std::optional<std::vector<std::string_view>> tokens;
};

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        // Trailing space leaves end equal to at, and no empty word may be added for it.
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// A '#' starts a comment at the start of a line or after a space; inside a word it is a
// sharp (F#3).
size_t CommentStart(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) return i;
    // With no comment the whole length is returned, so the caller's substr keeps the full line.
    return text.size();
}

// Written out here because std::hash may differ between standard libraries, and these values seed
// the sounds. Changing the arithmetic changes the noise and scatter of recipes without a seed
// line.
uint64_t HashName(std::string_view name) {
    uint64_t hash = 1469598103934665603ull;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// Where a scatter line puts its hits, as a share of its span, from an even draw u.
float ShapePosition(std::string_view shape, float u) {
    // The square root crowds the hits towards the end: a draw of 0.25 already lands at 0.5. The
    // "fall" shape is its mirror image, where 0.75 lands at 0.5.
    if (shape == "rise") return std::sqrt(u);
    if (shape == "fall") return 1.0f - std::sqrt(1.0f - u);
    if (shape == "swell") {  // quick to build, long to die away, like a crowd clapping
        constexpr float peak = 0.25f;
        // Both branches meet at the peak: for u = 0.25 the first tends to sqrt(0.0625) = 0.25 and
        // the second gives 1 - sqrt(0.5625) = 0.25.
        return u < peak ? std::sqrt(u * peak) : 1.0f - std::sqrt((1.0f - u) * (1.0f - peak));
    }
    return u;
}

// Holds the state of one parse. Run moves the finished recipe out, so an instance serves for one
// call.
class Parser {
public:
    Parser(std::string_view text, std::string source) : text_(text), source_(std::move(source)) {
        // Only the file name without folder or extension counts, so moving a recipe keeps its
        // sound, while renaming it changes the random parts unless it sets a seed.
        seed_ = HashName(std::filesystem::path(source_).stem().string());
    }

    SoundRecipe Run() {
        size_t start = 0;
        // The test is <= so that even an empty text is read as one line, and errors then have a
        // line number of at least 1.
        while (start <= text_.size()) {
            size_t end = text_.find('\n', start);
            if (end == std::string_view::npos) end = text_.size();
            ++line_;
            std::string_view text = text_.substr(start, end - start);
            text = text.substr(0, CommentStart(text));
            try {
                if (auto statement = Cut(text)) Handle(*statement);
            } catch (const ValueError& error) {
                // A ValueError carries only a message; the source name and current line are added
                // here.
                Fail(error.message);
            }
            start = end + 1;
        }
        if (recipe_.events.empty()) Fail("the recipe makes no sound: it needs a tone, notes, pattern, train or scatter line");
        if (recipe_.loop && !recipe_.length) {
            // This is found out only after the last line, so the error is pointed back at the loop
            // statement.
            line_ = loopLine_;
            Fail("a looping sound needs a 'length' line, so that it knows where to join");
        }
        return std::move(recipe_);
    }

private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw SoundRecipeError(source_ + ":" + std::to_string(line_) + ": " + message);
    }

    std::optional<Statement> Cut(std::string_view text) const {
        Statement statement;
        const size_t colon = text.find(':');
        std::string_view head = text;
        // A ':' opens a list only at the end of the line or before a space. Inside a word, as in
        // a:b, it stays part of the word.
        if (colon != std::string_view::npos && (colon + 1 == text.size() || std::isspace(static_cast<unsigned char>(text[colon + 1])))) {
            head = text.substr(0, colon);
            statement.tokens.emplace();
            // Bars are dropped, so "C4 | D4" gives the same two tokens as "C4 D4".
            for (std::string_view token : Words(text.substr(colon + 1)))
                if (token != "|") statement.tokens->push_back(token);
        }
        auto words = Words(head);
        if (words.empty()) {
            if (statement.tokens) Fail("a ':' needs a statement before it");
            return std::nullopt;
        }
        statement.keyword = words[0];
        for (size_t i = 1; i < words.size(); ++i) {
            const size_t equals = words[i].find('=');
            if (equals == std::string_view::npos) {
                statement.words.push_back(words[i]);
            } else {
                if (equals == 0 || equals + 1 == words[i].size()) Fail(std::string("'").append(words[i]).append("' needs the form key=value"));
                // The split is at the first '=': step=0.5 becomes "step" and "0.5", and any
                // further '=' belongs to the value.
                statement.settings.emplace_back(words[i].substr(0, equals), words[i].substr(equals + 1));
            }
        }
        return statement;
    }

    void Handle(Statement& s) {
        const std::string_view k = s.keyword;
        const bool takesTokens = k == "notes" || k == "pattern";
        // These two checks let Notes and Pattern use s.tokens without testing it again.
        if (s.tokens && !takesTokens) Fail("only notes and pattern lines take ':' and a list after it");
        if (!s.tokens && takesTokens) Fail("a " + std::string(k) + " line lists its " + (k == "notes" ? "notes" : "hits") + " after ' : '");

        if (k == "length") {
            // The range given to ReadNumber is in the line's own unit, while the 120 limit is in
            // seconds: 200 beats at tempo 120 are 100 s and pass, but 200 without a tempo fails.
            const double seconds = ToSeconds(ReadNumber("length", OneWord(s), 0.001f, 100000.0f));
            if (seconds > kMaxSeconds) Fail("'length' is at most 120 seconds");
            recipe_.length = seconds;
            NoSettings(s);
        } else if (k == "peak") {
            recipe_.peak = ReadNumber("peak", OneWord(s), 0.05f, 1.0f);
            NoSettings(s);
        } else if (k == "loudness") {
            recipe_.loudness = ReadNumber("loudness", OneWord(s), 0.01f, 1.0f);
            NoSettings(s);
        } else if (k == "loop") {
            NoWords(s);
            NoSettings(s);
            recipe_.loop = true;
            loopLine_ = line_;
        } else if (k == "seed") {
            seed_ = static_cast<uint64_t>(ReadCount("seed", OneWord(s), 0, 1 << 30));
            NoSettings(s);
        } else if (k == "tempo") {
            // Lengths and sounds are stored already converted to seconds, so a later tempo would
            // leave the recipe with a mix of units.
            if (!recipe_.events.empty() || recipe_.length) Fail("'tempo' must come before every line that places sounds");
            // Tempo 120 makes one unit 60 / 120 = 0.5 s.
            secondsPerUnit_ = 60.0 / ReadNumber("tempo", OneWord(s), 20.0f, 400.0f);
            NoSettings(s);
        } else if (k == "echo") {
            NoWords(s);
            for (auto [key, value] : s.settings) {
                // Taken as seconds even when a tempo is set, unlike the positions on the lines
                // that place sounds.
                if (key == "time") recipe_.echo.time = ReadNumber(key, value, 0.01f, 2.0f);
                else if (key == "feedback") recipe_.echo.feedback = ReadNumber(key, value, 0.0f, 0.9f);
                else if (key == "mix") recipe_.echo.mix = ReadNumber(key, value, 0.0f, 1.0f);
                else Fail("unknown echo setting '" + std::string(key) + "' (time, feedback, mix)");
            }
        } else if (k == "instrument") {
            if (s.words.size() != 1) Fail("an instrument line names one instrument, then its settings");
            ToneSettings tone;
            ApplySettings(tone, s.settings, {});
            // Defining a name again replaces it for the lines below; sounds already placed keep
            // their own copy of the settings.
            instruments_[std::string(s.words[0])] = tone;
        } else if (k == "tone") {
            Tone(s);
        } else if (k == "notes") {
            Notes(s);
        } else if (k == "pattern") {
            Pattern(s);
        } else if (k == "train") {
            Train(s);
        } else if (k == "scatter") {
            Scatter(s);
        } else {
            Fail("unknown statement '" + std::string(k) +
                 "' (length, peak, loudness, loop, seed, tempo, echo, instrument, tone, notes, pattern, train, scatter)");
        }
    }

    std::string_view OneWord(const Statement& s) const {
        if (s.words.size() != 1) Fail("'" + std::string(s.keyword) + "' takes one value");
        return s.words[0];
    }
    void NoWords(const Statement& s) const {
        if (!s.words.empty()) Fail("'" + std::string(s.keyword) + "' takes no value, found '" + std::string(s.words[0]) + "'");
    }
    void NoSettings(const Statement& s) const {
        if (!s.settings.empty()) Fail("'" + std::string(s.keyword) + "' takes no key=value settings");
    }

    // Positions are beats once a tempo is set, seconds otherwise.
    double ToSeconds(double position) const { return position * secondsPerUnit_; }

    // The instrument a line names, as a starting point for its settings.
    ToneSettings Instrument(const Statement& s, bool required) const {
        if (s.words.empty()) {
            if (required) Fail("a " + std::string(s.keyword) + " line starts with the name of an instrument");
            return {};
        }
        if (s.words.size() > 1) Fail("unexpected '" + std::string(s.words[1]) + "' (settings are key=value)");
        auto found = instruments_.find(s.words[0]);
        if (found == instruments_.end())
            Fail("no instrument named '" + std::string(s.words[0]) + "' (define it with an instrument line above)");
        // Returned as a copy, so settings on one line do not leak into the instrument.
        return found->second;
    }

    // Line keys (at, step, ...) are taken out first; the rest must be tone settings.
    std::map<std::string_view, std::string_view> ApplySettings(ToneSettings& tone, const auto& settings,
                                                               std::initializer_list<std::string_view> lineKeys) const {
        std::map<std::string_view, std::string_view> taken;
        for (auto [key, value] : settings) {
            bool isLineKey = false;
            for (std::string_view lineKey : lineKeys) isLineKey = isLineKey || key == lineKey;
            if (isLineKey) {
                // Kept as text for now, since Take and Require read it later with the range that
                // suits the line. When a key is repeated, the last one wins.
                taken[key] = value;
            } else if (!ApplyToneSetting(tone, key, value)) {
                std::string known;
                for (std::string_view lineKey : lineKeys) known += std::string(lineKey) + ", ";
                Fail("unknown setting '" + std::string(key) + "' (" + known + std::string(ToneSettingNames()) + ")");
            }
        }
        return taken;
    }

    float Take(const std::map<std::string_view, std::string_view>& taken, std::string_view key, float fallback, float min,
               float max) const {
        auto found = taken.find(key);
        // The range applies only to a value the recipe gives; the fallback is returned unchecked.
        return found == taken.end() ? fallback : ReadNumber(key, found->second, min, max);
    }
    float Require(const std::map<std::string_view, std::string_view>& taken, std::string_view key, float min, float max) const {
        if (!taken.contains(key)) Fail("this line needs '" + std::string(key) + "='");
        // The fallback of 0 is never used, as the key is known to be there.
        return Take(taken, key, 0.0f, min, max);
    }

    void Add(double seconds, const ToneSettings& tone) {
        if (seconds > kMaxSeconds) Fail("a sound starts after 120 seconds");
        if (recipe_.events.size() >= kMaxEvents) Fail("too many sounds in one recipe (at most 20000)");
        // The work adds up over the whole recipe, so many modest sounds can reach the limit as
        // well as one huge one.
        voiceSeconds_ += VoiceSeconds(tone);
        if (voiceSeconds_ > kMaxVoiceSeconds) Fail("the recipe asks for too much sound to make quickly (long, many-note sounds)");
        // The seed comes from the sound's place in the list, which makes repeated notes differ and
        // repeated parses agree. Adding a sound early in a recipe shifts the seeds of those after
        // it.
        recipe_.events.push_back(SoundEvent{seconds, tone, static_cast<uint32_t>(SynthRandom(seed_ + recipe_.events.size()).NextU32())});
    }

    void Tone(const Statement& s) {
        // The instrument is optional here; without one the line starts from the default
        // ToneSettings.
        ToneSettings tone = Instrument(s, false);
        auto taken = ApplySettings(tone, s.settings, {"at"});
        Add(ToSeconds(Take(taken, "at", 0.0f, 0.0f, 100000.0f)), tone);
    }

    void Notes(const Statement& s) {
        const std::string name(s.words.empty() ? "" : s.words[0]);
        ToneSettings base = Instrument(s, true);
        auto taken = ApplySettings(base, s.settings, {"at", "step", "times", "transpose"});
        // Without 'at' the line goes on where the last notes or pattern line of the same
        // instrument ended. operator[] gives 0 for an instrument that has not played yet.
        const double start = taken.contains("at") ? Take(taken, "at", 0.0f, 0.0f, 100000.0f) : lineEnds_[name];
        const double step = Require(taken, "step", 0.001f, 100.0f);
        const int times = static_cast<int>(Take(taken, "times", 1.0f, 1.0f, 1000.0f));
        // Semitones become a frequency factor: 12 gives 2, and -12 gives 0.5.
        const float shift = std::pow(2.0f, Take(taken, "transpose", 0.0f, -48.0f, 48.0f) / 12.0f);

        struct Slot {
            std::optional<std::vector<float>> pitches;  // empty: a rest
            int length = 1;
        };
        std::vector<Slot> slots;
        int slotsPerPass = 0;
        for (std::string_view token : *s.tokens) {
            const auto parts = Split(token, '*');
            if (parts.size() > 2) Fail(std::string("'").append(token).append("': write a held note as C5*2"));
            Slot slot;
            slot.length = parts.size() == 2 ? ReadCount("hold", parts[1], 1, 64) : 1;
            // "-" leaves pitches unset but the slot keeps its length, so "-*3" is a rest of three
            // steps.
            if (parts[0] != "-") slot.pitches = ReadChord("note", parts[0]);
            slots.push_back(slot);
            slotsPerPass += slot.length;
        }
        double position = start;
        for (int pass = 0; pass < times; ++pass) {
            for (const Slot& slot : slots) {
                if (slot.pitches) {
                    ToneSettings tone = base;
                    tone.pitches = *slot.pitches;
                    for (float& pitch : tone.pitches) pitch *= shift;
                    if (tone.glideTo > 0.0f) tone.glideTo *= shift;
                    // Replaces any hold from the instrument or the line: step 1, a length of 2
                    // slots, tempo 120 and legato 0.9 give 1 s × 0.9 = 0.9 s.
                    tone.hold = static_cast<float>(ToSeconds(step * slot.length) * base.legato);
                    Add(ToSeconds(position), tone);
                }
                position += step * slot.length;
            }
        }
        // Rests at the end count too. A start of 4, step 0.5, 8 slots and 2 passes end at 4 + 8 =
        // 12, still in the line's unit.
        lineEnds_[name] = start + step * slotsPerPass * times;
    }

    void Pattern(const Statement& s) {
        const std::string name(s.words.empty() ? "" : s.words[0]);
        ToneSettings base = Instrument(s, true);
        auto taken = ApplySettings(base, s.settings, {"at", "step", "times", "soft"});
        const double start = taken.contains("at") ? Take(taken, "at", 0.0f, 0.0f, 100000.0f) : lineEnds_[name];
        const double step = Require(taken, "step", 0.001f, 100.0f);
        const int times = static_cast<int>(Take(taken, "times", 1.0f, 1.0f, 1000.0f));
        const float soft = Take(taken, "soft", 0.5f, 0.0f, 1.0f);

        std::string hits;
        // Tokens are joined before they are read, so spaces are only for the eye: "x.o. x..." is
        // the same as "x.o.x...".
        for (std::string_view token : *s.tokens) hits += token;
        for (char hit : hits)
            if (hit != 'x' && hit != 'o' && hit != '.') Fail(std::string("a pattern is made of x (hit), o (soft hit) and . (rest), not '") + hit + "'");
        double position = start;
        for (int pass = 0; pass < times; ++pass) {
            for (char hit : hits) {
                if (hit != '.') {
                    ToneSettings tone = base;
                    if (hit == 'o') tone.gain *= soft;
                    Add(ToSeconds(position), tone);
                }
                position += step;
            }
        }
        // Includes rests at the end, so the next line of this instrument starts on the step after
        // the pattern.
        lineEnds_[name] = position;
    }

    void Train(const Statement& s) {
        ToneSettings tone = Instrument(s, true);
        auto taken = ApplySettings(tone, s.settings, {"at", "count", "step", "growth", "fade"});
        double position = Take(taken, "at", 0.0f, 0.0f, 100000.0f);
        const int count = static_cast<int>(Require(taken, "count", 1.0f, 2000.0f));
        double step = Require(taken, "step", 0.0005f, 100.0f);
        const float growth = Take(taken, "growth", 1.0f, 0.5f, 2.0f);
        const float fade = Take(taken, "fade", 1.0f, 0.0f, 1.5f);
        for (int i = 0; i < count; ++i) {
            Add(ToSeconds(position), tone);
            // The step is used before it grows: from 0, step 0.1 with growth 0.5 places hits at 0,
            // 0.1, 0.15 and 0.175.
            position += step;
            step *= growth;
            // A fade above 1 makes each hit louder than the last, so the gain is capped to stop it
            // growing without limit over many hits.
            tone.gain = std::min(tone.gain * fade, 4.0f);
        }
    }

    void Scatter(const Statement& s) {
        ToneSettings base = Instrument(s, true);
        auto taken = ApplySettings(base, s.settings, {"from", "to", "count", "spread", "vary", "shape"});
        const double from = Require(taken, "from", 0.0f, 100000.0f);
        const double to = Require(taken, "to", 0.0f, 100000.0f);
        if (to <= from) Fail("'to' must come after 'from'");
        const int count = static_cast<int>(Require(taken, "count", 1.0f, 5000.0f));
        const float spread = Take(taken, "spread", 0.0f, 0.0f, 24.0f);
        const float vary = Take(taken, "vary", 0.0f, 0.0f, 1.0f);
        const std::string_view shape = taken.contains("shape") ? taken.at("shape") : "even";
        if (shape != "even" && shape != "rise" && shape != "fall" && shape != "swell")
            Fail("'shape' is even, rise, fall or swell, not '" + std::string(shape) + "'");

        // Mixing in the sound count and the line number gives two equal scatter lines different
        // draws. It also means that moving the line changes its result, even with a fixed seed.
        SynthRandom random(seed_ ^ (recipe_.events.size() * 0x9E3779B9ull + static_cast<uint64_t>(line_)));
        for (int i = 0; i < count; ++i) {
            ToneSettings tone = base;
            // With spread 12, a signed draw of 0.5 moves the pitch up half an octave, a ratio of
            // about 1.41. The same ratio goes to each note of a chord and to the glide target, so
            // intervals are kept.
            const float ratio = std::pow(2.0f, spread * random.NextSigned() / 12.0f);
            for (float& pitch : tone.pitches) pitch *= ratio;
            if (tone.glideTo > 0.0f) tone.glideTo *= ratio;
            // The draws are made in a fixed order of pitch, gain, position, even when spread or
            // vary is 0. Setting one of those therefore leaves the hits where they were; changing
            // the order would alter existing sounds.
            tone.gain *= 1.0f - vary * random.NextFloat();
            Add(ToSeconds(from + (to - from) * ShapePosition(shape, random.NextFloat())), tone);
        }
    }

    std::string_view text_;
    std::string source_;
    int line_ = 0;
    int loopLine_ = 0;
    uint64_t seed_ = 0;
    // Stays 1 until a tempo line, so that positions without a tempo are plain seconds.
    double secondsPerUnit_ = 1.0;
    double voiceSeconds_ = 0.0;
    SoundRecipe recipe_;
    std::map<std::string, ToneSettings, std::less<>> instruments_;
    // Kept in beats or seconds as the lines give them, not converted; shared by notes and pattern
    // lines, while tone, train and scatter leave it alone.
    std::map<std::string, double, std::less<>> lineEnds_;  // where each instrument's last line ended
};

}  // namespace

SoundRecipe ParseSoundRecipe(std::string_view text, const std::string& sourceName) {
    return Parser(text, sourceName).Run();
}

}  // namespace engine
