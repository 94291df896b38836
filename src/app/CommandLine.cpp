/*
 * Turns the program's arguments into an Options, or throws std::invalid_argument with a message
 * that RunGame's kind of failure handling can print above the usage. ParseCommandLine walks the
 * arguments once from left to right; its lambdas fetch an option's value and step past it, and
 * numbers go through NumberIn, so a field is set after its range has been checked. Pairs that
 * exclude each other are compared after the loop, whatever their order. The usage and help texts
 * are written by hand, so a changed option or range must be changed there too.
 */
#include "app/CommandLine.h"

#include <limits>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "parents/Language.h"
#include "platform/core/Charconv.h"
#include "platform/input/InputScript.h"

namespace {
// The longest run the program is asked for (and the latest step of an input script): about 115 days
// of play, far past any test or soak, and small enough that its number of frames is exact in a long.
constexpr double kMaxSeconds = engine::kLatestScriptStep;
// Fits a 32-bit long as well, whose largest value is 2,147,483,647.
constexpr long kMaxFrames = 1'000'000'000;
// Both ends are allowed. The refusal in --size spells these numbers out, so change them together.
constexpr int kSmallestSide = 16, kLargestSide = 8192;

template <class T>
std::string Text(T bound) {
    // std::to_string writes a double with six decimals: 0.0 would show as "0.000000" in the
    // message, where the cast gives "0".
    if constexpr (std::is_floating_point_v<T>) return std::to_string(static_cast<long long>(bound));  // whole bounds only
    else return std::to_string(bound);
}

// A number from min to max; nan, inf and numbers too large for T are out of range.
template <class T>
T NumberIn(const std::string& option, const std::string& text, T min, T max) {
    T value{};
    auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
    // Text left over after the number is refused too: "12abc" stops at the a, short of the end.
    // This comes before the range check, so the range message is kept for text that is a number
    // throughout.
    if (ec == std::errc::invalid_argument || end != text.data() + text.size())
        throw std::invalid_argument(option + " needs a number, not '" + text + "'");
    // Written as a negated "inside the range" because every comparison with nan is false: "value <
    // min || value > max" would let nan through.
    if (ec == std::errc::result_out_of_range || !(value >= min && value <= max))
        throw std::invalid_argument(option + " takes " + Text(min) + " to " + Text(max) + ", not '" + text + "'");
    return value;
}

// For options bounded by nothing but their type. It takes lowest(), since min() of a floating type
// is the smallest positive number, not the most negative.
template <class T>
T Number(const std::string& option, const std::string& text) {
    return NumberIn(option, text, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max());
}
}  // namespace

// A string literal, so the pointer stays good for the whole run and nobody frees it.
const char* UsageText() {
    return "usage: bonerally [--headless] [--scene NAME] [--seconds S | --frames N] [--input FILE]\n"
           "                 [--data-dir DIR] [--seed N] [--report] [--size WxH] [--screenshot FILE]\n"
           "                 [--truck 1-9 | --kid-car 1-8] [--lang en|es|fr|de|pt|ru] [--uncapped] [--fixed]\n"
           "       bonerally progress dump FILE\n"
           "       bonerally progress unlock FILE THEME INDEX\n";
}

// The first piece is made a std::string because UsageText() returns a plain pointer, and two of
// those cannot be joined with +.
std::string HelpText() {
    return std::string("Bone Rally: a driving game for young children. Pick a monster truck and a world, drive\n"
                       "over the hills with the two pedals and the jump button, collect the bones.\n\n") +
           UsageText() +
           "\n"
           "  --headless          play with no window and no sound, on a fixed frame time\n"
           "  --scene NAME        start in that scene (MainMenu, CarSelect, Usa1 ... Russia9, TestTrack)\n"
           "  --seconds S         stop after S seconds of play (headless, --fixed: game seconds; headless:\n"
           "                      10 unless told)\n"
           "  --frames N          stop after N frames\n"
           "  --input FILE        play a script of steps, such as\n"
           "                      [{\"at\": 0.5, \"press\": \"ui:GasPedal\"}, {\"at\": 6, \"tap\": \"key:Escape\"}]\n"
           "  --data-dir DIR      keep preferences, progress and the usage log in DIR\n"
           "  --seed N            the seed of the game's random numbers\n"
           "  --report            print a JSON report of the run on the last line\n"
           "  --size WxH          the window's (or a headless picture's) size, 1280x720 unless told\n"
           "  --screenshot FILE   save the last frame as a PNG picture\n"
           "  --truck 1-9         the monster truck of a level or test track\n"
           "  --kid-car 1-8       a kid car instead (a level becomes a kid-car ride)\n"
           "  --lang CODE         the grown-ups' pages in en, es, fr, de, pt or ru (else the system's language)\n"
           "  --uncapped          a window with no frame-rate cap\n"
           "  --fixed             a window whose frames each take the fixed frame time, its sound kept\n"
           "                      on the game's clock (unheard), as headless: a run that repeats exactly\n"
           "  --help, --version   this text; the version\n"
           "\n"
           "  progress dump FILE  print a progress file, one line per world\n"
           "  progress unlock FILE THEME INDEX   mark a level of a progress file as passed\n"
           "\n"
           "In a window: F11 or Alt+Enter switch full screen; Escape goes one menu back, and pauses a level.\n"
           "Preferences (prefs.json), progress (UserData.dat) and the usage log (usage-events.jsonl, which\n"
           "never leaves the computer) are kept in $XDG_DATA_HOME/BoneRally/BoneRally/\n"
           "(~/.local/share/BoneRally/BoneRally/ unless set), or in --data-dir.\n";
}

std::string VersionText() { return std::string("bonerally ") + BONERALLY_VERSION; }

// Expects the arguments without the program's own name, as the first is compared with "progress".
// No arguments give the defaults. An option given twice keeps its last value: "--truck 2 --truck
// 5" drives truck 5.
Options ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    // Recognised as the first word alone; later in the line it is an unknown option. The words
    // after it are passed on unchecked: "progress dump FILE" leaves "dump" and "FILE".
    if (!args.empty() && args[0] == "progress") {
        o.progressCommand.assign(args.begin() + 1, args.end());
        return o;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own step then goes past it, while a still names
        // the option for messages. A following "--" word counts as a missing value: "--scene
        // --report" is refused. A single dash passes, so "--seconds -5" reaches the range check.
        // Call it once per option, or it takes a second argument.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        // A file or folder: an empty name would quietly mean another (the user's own data folder).
        auto path = [&](const char* what) -> const std::string& {
            const std::string& v = value();
            if (v.empty()) throw std::invalid_argument(a + " needs " + what + ", not an empty name");
            return v;
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--uncapped") o.uncapped = true;
        else if (a == "--fixed") o.fixed = true;
        else if (a == "--report") o.report = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--scene") {
            o.scene = value();
            // An empty scene in Options means the first scene, so an empty name would pass for not
            // having asked.
            if (o.scene.empty()) throw std::invalid_argument("--scene needs the name of a scene");
        } else if (a == "--seconds") o.seconds = NumberIn(a, value(), 0.0, kMaxSeconds);
        else if (a == "--frames") o.frames = NumberIn(a, value(), 0L, kMaxFrames);
        else if (a == "--input") o.inputScript = path("a script file");
        else if (a == "--data-dir") o.dataDir = path("a folder");
        else if (a == "--seed") o.seed = Number<unsigned long long>(a, value());
        else if (a == "--screenshot") o.screenshot = path("a picture file");
        else if (a == "--truck") o.truck = NumberIn(a, value(), 1, 9);
        else if (a == "--kid-car") o.kidCar = NumberIn(a, value(), 1, 8);
        else if (a == "--lang") {
            o.lang = value();
            if (!language::Known(o.lang)) throw std::invalid_argument("--lang takes en, es, fr, de, pt or ru, not '" + o.lang + "'");
        }
        else if (a == "--size") {
            const std::string& v = value();
            // Splits at the first x: "800x600x2" gives "800" and "600x2", and the second is
            // refused for its leftover "x2".
            auto x = v.find('x');
            if (x == std::string::npos) throw std::invalid_argument("--size takes WIDTHxHEIGHT");
            // A side past any int is as far out of the range as one just past it.
            auto side = [&v](std::string_view text) {
                int n = 0;
                auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), n);
                // Checked before the range, so a malformed side gets the message about the form,
                // and a well-formed one such as 9000 the message about the limits.
                if (ec == std::errc::invalid_argument || end != text.data() + text.size())
                    throw std::invalid_argument("--size takes WIDTHxHEIGHT");
                if (ec == std::errc::result_out_of_range || n < kSmallestSide || n > kLargestSide)
                    throw std::invalid_argument("--size must be between 16x16 and 8192x8192, not '" + v + "'");
                return n;
            };
            o.width = side(std::string_view(v).substr(0, x));
            o.height = side(std::string_view(v).substr(x + 1));
        } else throw std::invalid_argument("unknown option " + a);
    }
    // These test whether an option was given, not its value, so "--seconds 0 --frames 5" is
    // refused as well. Without the checks one would be dropped silently: FrameLimit looks at
    // frames first, and NewGame at the truck first.
    if (o.seconds && o.frames) throw std::invalid_argument("give --seconds or --frames, not both");
    if (o.truck && o.kidCar) throw std::invalid_argument("give --truck or --kid-car, not both");
    return o;
}
