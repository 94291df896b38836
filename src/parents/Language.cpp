/*
 * Finds the grown-ups' texts by key, with one state shared by the functions below. SetSource only
 * stores a reader; the first texts() call runs it and keeps the tables of all languages together,
 * so Use can switch language without reading again. Text goes through texts() and tries the
 * language in use, then English.
 */
#include "parents/Language.h"

#include <algorithm>
#include <set>

#include "platform/core/Log.h"

using engine::Log;

namespace language {
namespace {
struct State {
    std::function<std::map<std::string, Table>()> source;
    bool read = false;
    std::map<std::string, Table> texts;
    std::string current = kEnglish;
    std::set<std::string> reported;  // keys already logged as missing
};
State& Get() {
    static State s;
    return s;
}
}  // namespace

bool Known(const std::string& code) { return std::find(kLanguages.begin(), kLanguages.end(), code) != kLanguages.end(); }

std::string Choose(const std::vector<std::string>& preferred) {
    // Codes must match exactly: {"it", "fr", "en"} gives "fr", while "fr-CA" alone gives English.
    for (const std::string& code : preferred)
        if (Known(code)) return code;
    return kEnglish;
}

void SetSource(std::function<std::map<std::string, Table>()> read) {
    State& s = Get();
    s.source = std::move(read);
    s.read = false;
    s.texts.clear();
    s.reported.clear();
}

const std::map<std::string, Table>& texts() {
    State& s = Get();
    if (!s.read && s.source) {
        // Set before the source runs, so a source that returns no tables is not asked again.
        s.read = true;
        s.texts = s.source();
    }
    return s.texts;
}

void Use(const std::string& code) {
    if (!Known(code)) Log::Write("The grown-ups' words are not in the language '" + code + "'; they are shown in English");
    Get().current = Known(code) ? code : kEnglish;
}
const std::string& current() { return Get().current; }

const std::string* Text(const std::string& key) {
    State& s = Get();
    const auto& all = texts();
    for (const std::string& code : {s.current, kEnglish}) {
        auto language = all.find(code);
        if (language == all.end()) continue;
        auto text = language->second.find(key);
        // Points into the stored tables, so SetSource, which clears them, ends its use.
        if (text != language->second.end()) return &text->second;
        if (code == s.current && s.reported.insert(code + ":" + key).second)
            Log::Write("No text '" + key + "' in the language '" + code + "'");
    }
    return nullptr;
}

}  // namespace language
