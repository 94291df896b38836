#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

// The language of the grown-ups' words (the parental gate, the parents page with its privacy words,
// the more-apps page): one of the game's languages, the first of them that the device prefers, or
// English. A child's screens need no reading. The words of each language are a table of texts by
// key, read from content/locales/<code>.json.
namespace language {

// The game's languages, English first (the one every other falls back to).
inline const std::vector<std::string> kLanguages = {"en", "es", "fr", "de", "pt", "ru"};
inline const std::string kEnglish = "en";

bool Known(const std::string& code);
// The first of `preferred` (lower-case language codes, most wanted first) that the game speaks;
// English when it speaks none of them.
std::string Choose(const std::vector<std::string>& preferred);

using Table = std::map<std::string, std::string>;  // text by key
// Where the texts of every language come from: read when a text is first asked for, so a run that
// shows no grown-ups' page reads none. Replaces what was read before.
void SetSource(std::function<std::map<std::string, Table>()> read);
const std::map<std::string, Table>& texts();

// The language the grown-ups' words are shown in from now on (a code the game does not speak
// is logged and English used); English until chosen.
void Use(const std::string& code);
const std::string& current();

// The text of `key` in the language in use, or in English when that language lacks it (logged
// once); nothing when English lacks it too.
const std::string* Text(const std::string& key);

}  // namespace language
