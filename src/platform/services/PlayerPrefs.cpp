#include "platform/services/PlayerPrefs.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/core/Log.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/PreferencesFile.h"
#include "platform/services/SaveTrouble.h"

namespace engine {
namespace {
namespace file_format = preferences_file;
constexpr const char* kWriter = "Preferences";

// What this copy changed since its last save: a value set, or a number added to.
struct Change {
    std::optional<PlayerPrefs::Value> set;
    int64_t added = 0;
    int32_t min = 0, max = 0;
};

struct Store {
    std::filesystem::path file;
    file_format::Values values;  // what the game reads
    file_format::Values synced;  // what the file held after the last read or save of this copy
    std::map<std::string, Change> changes;
    bool saidUnreadable = false;  // the open said the file cannot be read: its saves say it no more
};
Store& S() {
    static Store s;
    return s;
}

int32_t Clamp(int64_t v, int32_t min, int32_t max) { return static_cast<int32_t>(std::clamp<int64_t>(v, min, max)); }
std::optional<int32_t> IntIn(const file_format::Values& values, const std::string& key) {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    return std::nullopt;
}

// Under the folder's lock: what the file holds now, with this copy's changes on top.
void Save() {
    auto& s = S();
    if (s.file.empty()) return;
    FolderLock lock(s.file);
    if (!lock.ok()) return SaveTrouble::Failed(kWriter, lock.error());
    FileContents now = ReadFileContents(s.file, file_format::kLargestFile + 1);
    if (now.state == FileContents::State::Unreadable) {
        if (!s.saidUnreadable) SaveTrouble::Failed(kWriter, s.file.string() + ": " + now.error + "; it is kept as it is");
        return;
    }
    s.saidUnreadable = false;
    file_format::Read there;
    if (now.state == FileContents::State::Read) there = file_format::Parse(now.bytes);

    file_format::Values merged = s.values;
    for (const auto& [key, value] : there.values)
        if (!s.changes.contains(key)) merged[key] = value;  // saved by another copy since
    for (const auto& [key, change] : s.changes) {
        if (change.set) {
            merged[key] = *change.set;
        } else {
            const int64_t base = IntIn(there.values, key).value_or(IntIn(s.synced, key).value_or(0));
            merged[key] = Clamp(Clamp(base, change.min, change.max) + change.added, change.min, change.max);
        }
    }
    const std::string bytes = file_format::Write(merged);
    if (bytes.size() > file_format::kLargestFile)
        return SaveTrouble::Failed(kWriter, "they would take more than " + std::to_string(file_format::kLargestFile >> 10) + " KB");
    std::string error;
    if (now.state == FileContents::State::Read && there.damaged) {
        std::filesystem::path aside;
        if (!KeepAside(s.file, &error, &aside)) return SaveTrouble::Failed(kWriter, error);
        Log::Write("Kept the damaged " + s.file.string() + " aside as " + aside.filename().string());
    }
    if (!WriteFileAtomically(s.file, bytes, &error)) return SaveTrouble::Failed(kWriter, error);
    s.values = s.synced = std::move(merged);
    s.changes.clear();
    SaveTrouble::Worked(kWriter);
}

bool Fits(const std::string& key, const std::string* text) {
    if (key.size() <= file_format::kLongestText && (!text || text->size() <= file_format::kLongestText)) return true;
    Log::Write("Preference '" + Log::Excerpt(key) + "' not set: a key or text of the store is at most " +
               std::to_string(file_format::kLongestText) + " bytes");
    return false;
}

// Written through at every set, also of the value already held: a save that failed before is
// tried again.
void Set(const std::string& key, PlayerPrefs::Value value) {
    if (!Fits(key, std::get_if<std::string>(&value))) return;
    S().values[key] = value;
    S().changes[key] = Change{std::move(value)};
    Save();
}
}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& file) {
    auto& s = S();
    s = Store{};
    s.file = file;
    SaveTrouble::Worked(kWriter);  // a new file: whatever the last one did
    FileContents contents = ReadFileContents(file, file_format::kLargestFile + 1);
    if (contents.state == FileContents::State::Missing) return;  // first run
    if (contents.state == FileContents::State::Unreadable) {
        Log::Write("Preferences file " + file.string() + ": " + contents.error +
                   "; it is kept as it is, and this run's preferences are kept in memory");
        s.saidUnreadable = true;
        return;
    }
    file_format::Read read = file_format::Parse(contents.bytes);
    s.values = s.synced = read.values;
    if (read.damaged)
        Log::Write("Preferences file " + file.string() + " is damaged (" + read.why + "): read " + std::to_string(read.values.size()) +
                   " entries from its lines, lost " + std::to_string(read.lost) + " lines; it is kept aside when they are next saved");
    if (read.skipped)
        Log::Write("Preferences file " + file.string() + ": ignored " + std::to_string(read.skipped) + " bad entries");
}

void PlayerPrefs::Close() { S() = Store{}; }

const std::filesystem::path& PlayerPrefs::file() { return S().file; }

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
    return IntIn(S().values, key).value_or(defaultValue);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    auto* str = std::get_if<std::string>(&it->second);
    return str ? *str : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) { Set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

int32_t PlayerPrefs::AddInt(const std::string& key, int32_t delta, int32_t min, int32_t max) {
    auto& s = S();
    if (!Fits(key, nullptr)) return Clamp(GetInt(key), min, max);
    const int32_t sum = Clamp(int64_t{Clamp(GetInt(key), min, max)} + delta, min, max);
    s.values[key] = sum;
    Change& change = s.changes[key];
    if (change.set) {
        change.set = sum;  // set by this copy: its own number, added to
    } else {
        change.added += delta;
        change.min = min;
        change.max = max;
    }
    Save();
    return Clamp(GetInt(key), min, max);  // with what other copies added, once saved
}

bool PlayerPrefs::HasKey(const std::string& key) { return S().values.contains(key); }

std::vector<std::pair<std::string, PlayerPrefs::Value>> PlayerPrefs::Entries() {
    return {S().values.begin(), S().values.end()};
}

}  // namespace engine
