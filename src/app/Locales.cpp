/*
 * Reads one JSON file of words per known language into a map of tables by language code, skipping
 * a missing file with a log line and throwing on a malformed one.
 */
#include "app/Locales.h"

#include "platform/content/ContentError.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Log.h"

using namespace engine;

std::map<std::string, language::Table> ReadLocales(const std::filesystem::path& contentRoot) {
    std::map<std::string, language::Table> all;
    for (const std::string& code : language::kLanguages) {
        const auto file = contentRoot / "locales" / (code + ".json");
        if (!std::filesystem::exists(file)) {
            Log::Write("No words in the language '" + code + "' (" + file.string() + "); its pages are shown in English");
            continue;
        }
        const std::string where = "locales/" + code + ".json";
        // Comes before the reading, so a file outside the content folder is never opened here.
        if (!ContentLoader::InsideFolder(contentRoot, file))
            throw ContentError(where + ": would lead out of the content folder (through a symbolic link on its way)");
        const auto doc = ContentLoader::ReadJsonFile(file);
        // The order matters: indexing a const JSON object by a key it lacks is undefined, so
        // contains() must come first.
        if (!doc.is_object() || !doc.contains("texts") || !doc["texts"].is_object())
            throw ContentError(where + ": expected an object with \"texts\": an object of texts by key");
        // Made after the checks, so a skipped language has no entry at all.
        language::Table& table = all[code];
        for (const auto& [key, text] : doc["texts"].items()) {
            if (!text.is_string()) throw ContentError(where + ": field 'texts." + key + "': expected the words as text");
            table[key] = text.get<std::string>();
        }
    }
    return all;
}
