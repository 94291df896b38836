#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "parents/Language.h"

// The grown-ups' words of each of the game's languages, read from content/locales/<code>.json:
// {"language": "Deutsch", "texts": {"gate.heading": "Für Erwachsene", ...}}. A language whose file
// is missing is left out (its words fall back to English); a file that is not such a table throws
// engine::ContentError naming it.
std::map<std::string, language::Table> ReadLocales(const std::filesystem::path& contentRoot);
