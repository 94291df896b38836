#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// The persistent key/value store: 32-bit integers and strings, written through to a file at every
// set (replaced atomically, one entry a line: see PreferencesFile.h). Only a missing file is a
// first run. A file that is there but cannot be read is logged and never replaced (the run's values
// stay in memory, and are saved beside what it holds once it reads); a damaged one is logged, read
// for what its lines still hold and kept aside (prefs.json.damaged, or the next free numbered copy)
// when the next set writes a good one. A save that fails is logged once, not again until a save has
// succeeded (SaveTrouble).
//
// Several copies of the game may share the file: each save merges, under a lock on the folder,
// with what the file holds at that moment. The keys this copy set since its last save take its
// values, the others keep what another copy saved (and this copy then reads them too), and what
// AddInt added is added to the file's number, so no copy loses another's coins. The store may be
// read and set from any thread.
class PlayerPrefs {
public:
    using Value = std::variant<int32_t, std::string>;

    // Opens the store kept in `file` (reading what is there). Until opened, the store lives in memory.
    static void Open(const std::filesystem::path& file);
    static void Close();  // back to an empty store in memory (what was set is saved first)
    static const std::filesystem::path& file();

    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetInt(const std::string& key, int32_t value);
    // Adds `delta` to the integer under `key` (0 when absent or not a number), keeping the sum
    // within `min` to `max`, and returns the sum. The save adds `delta` to what the file holds then
    // (what other copies of the game added is in the sum returned).
    static int32_t AddInt(const std::string& key, int32_t delta, int32_t min, int32_t max);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // A key or text longer than the store keeps (PreferencesFile.h) is refused with a log line.
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);

    // From now on (or no longer) a set returns at once and the file is written on a thread of its
    // own: a save may take milliseconds of a phone's storage (two flushes to disk), which a frame
    // must not wait for. The sets made while one is written go in the next. Off, every set is
    // written before it returns. Turning it off writes what is left; so do Flush, Open and Close.
    // The browser has one thread: there it stays off.
    static void SaveInBackground(bool on);
    static void Flush();

    // Every key and value, sorted by key.
    static std::vector<std::pair<std::string, Value>> Entries();
};

}  // namespace engine
