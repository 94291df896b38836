/*
 * Keeps preferences in a map in memory that Open fills from a JSON file. Reads are answered from
 * the map alone, while each set changes it and rewrites the whole file. What Open found decides
 * how saving goes: an unreadable file is never replaced, and a damaged one is first moved aside.
 * Before Open and after Close there is no file name, so values live in memory only.
 */
#include "platform/services/PlayerPrefs.h"

#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/SaveTrouble.h"

namespace engine {
namespace {
struct Store {
    std::filesystem::path file;
    std::map<std::string, PlayerPrefs::Value> values;
    bool keepFile = false;     // it is there but could not be read: never replaced in this run
    bool damagedFile = false;  // kept aside before the first save replaces it
};
Store& S() {
    static Store s;
    return s;
}

// The file is a JSON object; integers are JSON numbers, strings are JSON strings.
void Save() {
    auto& s = S();
    if (s.file.empty() || s.keepFile) return;
    std::string error;
    // The damaged file must be out of the way before the write below replaces it. If it cannot be
    // moved, nothing is written and the flag stays set, so the next set tries again.
    if (s.damagedFile) {
        if (!KeepAside(s.file, &error)) {
            SaveTrouble::Failed("Preferences", error);
            return;
        }
        // Cleared once the move has worked, or the next save would move the good file over the
        // damaged copy.
        s.damagedFile = false;
    }
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, value] : s.values) {
        if (auto* i = std::get_if<int32_t>(&value))
            j[key] = *i;
        else
            j[key] = std::get<std::string>(value);
    }
    if (WriteFileAtomically(s.file, j.dump(1) + "\n", &error))
        SaveTrouble::Worked("Preferences");
    else
        SaveTrouble::Failed("Preferences", error);
}

// Written through at every set, also of the value already held: a save that failed before is
// tried again.
void Set(const std::string& key, PlayerPrefs::Value value) {
    // Changed in memory before saving, so this run sees the new value even when the file cannot be
    // written.
    S().values[key] = std::move(value);
    Save();
}
}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& file) {
    auto& s = S();
    // Drops the values and both flags of the file opened before, so neither can affect this one.
    s = Store{};
    s.file = file;
    SaveTrouble::Worked("Preferences");  // a new file: whatever the last one did
    FileContents contents = ReadFileContents(file);
    if (contents.state == FileContents::State::Missing) return;  // first run
    if (contents.state == FileContents::State::Unreadable) {
        // The contents may still be good, so a save from this run's empty map must not replace
        // them.
        s.keepFile = true;
        Log::Write("Preferences file " + file.string() + ": " + contents.error +
                   "; it is kept as it is, and this run's preferences are not saved");
        return;
    }
    // The false turns exceptions off: bad JSON, an empty file included, comes back as a discarded
    // value. Valid JSON that is not an object counts as damaged too.
    auto j = nlohmann::json::parse(contents.bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        s.damagedFile = true;
        Log::Write("Preferences file " + file.string() + " is damaged; starting with empty preferences (it is kept as " +
                   file.filename().string() + ".damaged when they are next saved)");
        return;
    }
    size_t skipped = 0;
    for (auto& [key, value] : j.items()) {
        // Checked in 64 bits before narrowing: 3000000000 is above the 32-bit maximum of
        // 2147483647 and is skipped, not cut down. Fractions, booleans, nulls and nested values
        // are skipped as well. Skipped entries never enter the map, so the next save leaves them
        // out of the file.
        if (value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
            value.get<int64_t>() <= std::numeric_limits<int32_t>::max())
            s.values[key] = static_cast<int32_t>(value.get<int64_t>());
        else if (value.is_string())
            s.values[key] = value.get<std::string>();
        else
            ++skipped;
    }
    if (skipped) Log::Write("Preferences file " + file.string() + ": ignored " + std::to_string(skipped) + " bad entries");
}

// Writes nothing, as each set has already tried to save.
void PlayerPrefs::Close() { S() = Store{}; }

const std::filesystem::path& PlayerPrefs::file() { return S().file; }

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    auto* i = std::get_if<int32_t>(&it->second);
    // A key that holds a string gives the default here; nothing is converted. GetString treats
    // integers the same way.
    return i ? *i : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    auto* str = std::get_if<std::string>(&it->second);
    return str ? *str : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) { Set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return S().values.contains(key); }

std::vector<std::pair<std::string, PlayerPrefs::Value>> PlayerPrefs::Entries() {
    // A copy in key order, which later sets do not change.
    return {S().values.begin(), S().values.end()};
}

}  // namespace engine
