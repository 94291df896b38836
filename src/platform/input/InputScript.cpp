/*
 * Turns the text of an input script into a checked list of steps in time order. A file goes
 * through ReadInputScriptText, then ParseInputScript, which hands each step's target to
 * ParseInputTarget. Mistakes in form surface here as InputScriptError, before a single step is
 * played. Whether a named UI object exists is not checked, as that is only known at the moment of
 * playing.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Charconv.h"
#include "platform/services/AtomicFile.h"

namespace engine {
namespace {

const std::pair<std::string_view, InputVerb> kVerbs[] = {
    {"press", InputVerb::Press}, {"release", InputVerb::Release}, {"tap", InputVerb::Tap}, {"move", InputVerb::Move}};

// Accepts a number only if it fills the whole text apart from spaces at either end: " 12 " passes,
// "12px" fails because parsing stops before the end. The output may have been written even when
// the result is false, so callers must not use it then.
bool ReadFloat(std::string_view text, float& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return false;
    auto [end, ec] = FromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(out);
}

[[noreturn]] void Fail(size_t index, const std::string& what) {
    throw InputScriptError("input script, step " + std::to_string(index) + ": " + what);
}

}  // namespace

InputTarget ParseInputTarget(std::string_view text) {
    InputTarget t;
    t.text = std::string(text);
    // Only the first colon splits the text, so "ui:a:b" looks for an object named "a:b".
    auto colon = text.find(':');
    std::string_view kind = text.substr(0, colon);
    std::string_view rest = colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
    if (colon == std::string_view::npos)
        throw InputScriptError("target '" + t.text + "' must be ui:NAME, point:X,Y or key:NAME");
    if (kind == "ui") {
        if (rest.empty()) throw InputScriptError("target '" + t.text + "' names no UI object");
        t.kind = InputTarget::Kind::Ui;
        t.uiName = std::string(rest);
    } else if (kind == "point") {
        auto comma = rest.find(',');
        // The first comma divides the pair, and "point:1,2,3" is refused because "2,3" is not a
        // whole number text for ReadFloat.
        if (comma == std::string_view::npos || !ReadFloat(rest.substr(0, comma), t.point.x) ||
            !ReadFloat(rest.substr(comma + 1), t.point.y))
            throw InputScriptError("target '" + t.text + "' is not point:X,Y");
        t.kind = InputTarget::Kind::Point;
    } else if (kind == "key") {
        auto key = KeyCodeFromName(rest);
        if (!key) throw InputScriptError("target '" + t.text + "' names no known key");
        t.kind = InputTarget::Kind::Key;
        t.key = *key;
    } else {
        throw InputScriptError("target '" + t.text + "' must be ui:NAME, point:X,Y or key:NAME");
    }
    return t;
}

std::vector<InputStep> ParseInputScript(std::string_view json) {
    // The last argument turns the library's exceptions off, so bad JSON comes back as a discarded
    // value and can be reported as an InputScriptError like the other refusals.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) throw InputScriptError("input script is not valid JSON");
    if (!doc.is_array()) throw InputScriptError("input script must be a JSON array of steps");

    std::vector<InputStep> steps;
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& j = doc[i];
        if (!j.is_object()) Fail(i, "a step must be an object such as {\"at\": 1, \"tap\": \"key:Space\"}");
        InputStep step;
        step.index = i;
        auto at = j.find("at");
        if (at == j.end()) Fail(i, "missing \"at\"");
        // The type test has to come first: get<double>() on a string would throw the JSON
        // library's own exception instead of ours.
        if (!at->is_number() || !std::isfinite(at->get<double>()) || at->get<double>() < 0 || at->get<double>() > kLatestScriptStep)
            Fail(i, "\"at\" must be a number of seconds from 0 to " + std::to_string(static_cast<long long>(kLatestScriptStep)));
        step.at = at->get<double>();

        int verbs = 0;
        // Walks every member rather than looking the verbs up, so a misspelt or extra key is
        // refused instead of silently ignored.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "at") continue;
            auto verb = std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](auto& v) { return v.first == it.key(); });
            if (verb == std::end(kVerbs)) Fail(i, "unknown verb '" + it.key() + "' (press, release, tap or move)");
            if (++verbs > 1) Fail(i, "a step has one verb");
            if (!it.value().is_string()) Fail(i, "the target of '" + it.key() + "' must be a string");
            step.verb = verb->second;
            // ParseInputTarget does not know which step it is reading, so its message is caught
            // and thrown again with the step number in front.
            try {
                step.target = ParseInputTarget(it.value().get<std::string>());
            } catch (const InputScriptError& e) {
                Fail(i, e.what());
            }
        }
        if (verbs == 0) Fail(i, "no verb (press, release, tap or move)");
        // A move has to end at a screen position, which a key cannot supply.
        if (step.verb == InputVerb::Move && step.target.kind == InputTarget::Kind::Key)
            Fail(i, "move needs a point or a UI object, not a key");
        steps.push_back(std::move(step));
    }
    // ScriptedInput plays the list front to back and takes the last entry's time as the end of the
    // script, so both rely on this order. Each step's index still gives its place in the file.
    std::stable_sort(steps.begin(), steps.end(), [](const InputStep& a, const InputStep& b) { return a.at < b.at; });
    return steps;
}

std::string ReadInputScriptText(const std::filesystem::path& file) {
    // One byte above the limit is asked for, so that a file of exactly the limit can be told from
    // a larger one.
    FileContents contents = ReadFileContents(file, kMaxInputScriptBytes + 1);
    const std::string& error = contents.error;
    if (contents.state == FileContents::State::Missing) throw InputScriptError("cannot read the input script " + file.string());
    if (contents.state == FileContents::State::Unreadable) {
        // The 6 skipped below is the length of "it is ", so the example leaves "a folder, not a
        // file" to follow "input script NAME is".
        const auto kind = error.find("it is ");
        if (kind != std::string::npos && error.ends_with(", not a file"))  // "cannot read: it is a folder, not a file"
            throw InputScriptError("input script " + file.string() + " is " + error.substr(kind + 6));
        throw InputScriptError("cannot read the input script " + file.string() + ": " + error);
    }
    if (contents.bytes.size() > kMaxInputScriptBytes)
        throw InputScriptError("input script " + file.string() + " is larger than " + std::to_string(kMaxInputScriptBytes >> 20) + " MB");
    if (contents.bytes.empty()) throw InputScriptError("input script " + file.string() + " is empty, not a script");
    // A member of a local variable is not moved on return by itself; without std::move the whole
    // text, up to 64 MB, would be copied.
    return std::move(contents.bytes);
}

std::vector<InputStep> ReadInputScriptFile(const std::filesystem::path& file) { return ParseInputScript(ReadInputScriptText(file)); }

}  // namespace engine
