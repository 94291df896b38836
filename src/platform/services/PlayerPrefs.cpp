#include "platform/services/PlayerPrefs.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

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
// Guards the store: the game's thread sets and reads while a save may be under way beside it.
// Both locks are made before anything else of the program, so they outlive the save thread.
std::mutex gStoreMutex;
std::mutex& StoreMutex() { return gStoreMutex; }
std::mutex gOneSaveAtATime;

int32_t Clamp(int64_t v, int32_t min, int32_t max) { return static_cast<int32_t>(std::clamp<int64_t>(v, min, max)); }
std::optional<int32_t> IntIn(const file_format::Values& values, const std::string& key) {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
    return std::nullopt;
}

// Under the folder's lock: what the file holds now, with the changes of `s` (the store as it was
// when the save began) on top. Returns the values now in the file, or nullopt when nothing was
// written. The file is read, merged and written without the store's lock, so the game sets and
// reads on while a save is under way.
std::optional<file_format::Values> WriteMerged(Store& s) {
    FolderLock lock(s.file);
    if (!lock.ok()) return SaveTrouble::Failed(kWriter, lock.error()), std::nullopt;
    FileContents now = ReadFileContents(s.file, file_format::kLargestFile + 1);
    if (now.state == FileContents::State::Unreadable) {
        if (!s.saidUnreadable) SaveTrouble::Failed(kWriter, s.file.string() + ": " + now.error + "; it is kept as it is");
        return std::nullopt;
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
        return SaveTrouble::Failed(kWriter, "they would take more than " + std::to_string(file_format::kLargestFile >> 10) + " KB"),
               std::nullopt;
    std::string error;
    if (now.state == FileContents::State::Read && there.damaged) {
        std::filesystem::path aside;
        if (!KeepAside(s.file, &error, &aside)) return SaveTrouble::Failed(kWriter, error), std::nullopt;
        Log::Write("Kept the damaged " + s.file.string() + " aside as " + aside.filename().string());
    }
    if (!WriteFileAtomically(s.file, bytes, &error)) return SaveTrouble::Failed(kWriter, error), std::nullopt;
    SaveTrouble::Worked(kWriter);
    return merged;
}

// One save of what this copy changed. Changes made while it writes stay for the next save, on top
// of what this one wrote; a save that failed gives its changes back, under the newer ones.
void SaveOnce() {
    std::lock_guard one(gOneSaveAtATime);
    Store snap;
    {
        std::lock_guard lock(StoreMutex());
        auto& s = S();
        if (s.file.empty() || s.changes.empty()) return;
        snap = s;
        s.changes.clear();
    }
    std::optional<file_format::Values> written = WriteMerged(snap);
    // The store is not opened anew meanwhile: Open and Close wait for the save.
    std::lock_guard lock(StoreMutex());
    auto& s = S();
    s.saidUnreadable = snap.saidUnreadable;
    if (written) {
        s.synced = *written;
        s.values = std::move(*written);
        for (const auto& [key, change] : s.changes) {
            if (change.set)
                s.values[key] = *change.set;
            else
                s.values[key] = Clamp(int64_t{Clamp(IntIn(s.synced, key).value_or(0), change.min, change.max)} + change.added, change.min,
                                      change.max);
        }
        return;
    }
    for (auto& [key, older] : snap.changes) {
        auto it = s.changes.find(key);
        if (it == s.changes.end()) {
            s.changes.emplace(key, std::move(older));
        } else if (!it->second.set) {
            if (older.set)
                it->second.set = s.values[key];  // set, then added to: the sum the game holds
            else
                it->second.added += older.added;
        }
    }
}

// Saves on a thread of its own: a request returns at once, and the sets made while a save is
// under way go in the next one.
class SaveWorker {
public:
    SaveWorker() : thread_([this] { Run(); }) {}
    ~SaveWorker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();  // after the last request is saved
    }
    void Request() {
        {
            std::lock_guard lock(mutex_);
            pending_ = true;
        }
        wake_.notify_all();
    }
    void Flush() {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return !pending_ && !busy_; });
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return pending_ || stop_; });
            if (!pending_) return;
            pending_ = false;
            busy_ = true;
            lock.unlock();
            SaveOnce();
            lock.lock();
            busy_ = false;
            wake_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    bool pending_ = false, busy_ = false, stop_ = false;
    std::thread thread_;
};
SaveWorker* gWorker = nullptr;  // set and cleared on the game's thread only

void Save() {
    if (gWorker)
        gWorker->Request();
    else
        SaveOnce();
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
    {
        std::lock_guard lock(StoreMutex());
        S().values[key] = value;
        S().changes[key] = Change{std::move(value)};
    }
    Save();
}
}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& file) {
    Flush();  // the last file's saves first
    FileContents contents = ReadFileContents(file, file_format::kLargestFile + 1);
    std::lock_guard lock(StoreMutex());
    auto& s = S();
    s = Store{};
    s.file = file;
    SaveTrouble::Worked(kWriter);  // a new file: whatever the last one did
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

void PlayerPrefs::Close() {
    Flush();
    std::lock_guard lock(StoreMutex());
    S() = Store{};
}

const std::filesystem::path& PlayerPrefs::file() { return S().file; }

void PlayerPrefs::SaveInBackground(bool on) {
#ifdef __EMSCRIPTEN__
    (void)on;  // one thread in the browser: its saves stay in the frame, which also stores them
#else
    // Made when saving in the background first begins, after everything a save uses, so that at
    // the end of the program it is gone (its last save written) before any of that.
    static std::unique_ptr<SaveWorker> holder;
    if (on == (holder != nullptr)) return;
    if (on) {
        (void)Log::Count("");            // what a save uses is made before the worker,
        (void)SaveTrouble::failing();    // so it outlives the worker at the program's end
        holder = std::make_unique<SaveWorker>();
        gWorker = holder.get();
    } else {
        gWorker = nullptr;
        holder.reset();  // its last save written
    }
#endif
}

void PlayerPrefs::Flush() {
    if (gWorker) gWorker->Flush();
}

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
    std::lock_guard lock(StoreMutex());
    return IntIn(S().values, key).value_or(defaultValue);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(StoreMutex());
    auto it = S().values.find(key);
    if (it == S().values.end()) return defaultValue;
    auto* str = std::get_if<std::string>(&it->second);
    return str ? *str : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) { Set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

int32_t PlayerPrefs::AddInt(const std::string& key, int32_t delta, int32_t min, int32_t max) {
    if (!Fits(key, nullptr)) return Clamp(GetInt(key), min, max);
    {
        std::lock_guard lock(StoreMutex());
        auto& s = S();
        const int32_t sum = Clamp(int64_t{Clamp(IntIn(s.values, key).value_or(0), min, max)} + delta, min, max);
        s.values[key] = sum;
        Change& change = s.changes[key];
        if (change.set) {
            change.set = sum;  // set by this copy: its own number, added to
        } else {
            change.added += delta;
            change.min = min;
            change.max = max;
        }
    }
    Save();
    return Clamp(GetInt(key), min, max);  // with what other copies added, once saved
}

bool PlayerPrefs::HasKey(const std::string& key) {
    std::lock_guard lock(StoreMutex());
    return S().values.contains(key);
}

std::vector<std::pair<std::string, PlayerPrefs::Value>> PlayerPrefs::Entries() {
    std::lock_guard lock(StoreMutex());
    return {S().values.begin(), S().values.end()};
}

}  // namespace engine
