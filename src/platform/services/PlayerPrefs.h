#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// The persistent key/value store: 32-bit integers and strings, written through to a file at every
// set (replaced atomically). Only a missing file is a first run. A file that is there but cannot be
// read is logged and never replaced in that run (the run's values stay in memory); a damaged one
// is logged, read as empty and kept aside (prefs.json.damaged) when the next set writes a good one.
// A save that fails is logged once, not again until a save has succeeded (SaveTrouble).
class PlayerPrefs {
public:
    using Value = std::variant<int32_t, std::string>;

    // Opens the store kept in `file` (reading what is there). Until opened, the store lives in memory.
    static void Open(const std::filesystem::path& file);
    static void Close();  // back to an empty store in memory
    static const std::filesystem::path& file();

    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetInt(const std::string& key, int32_t value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);

    // Every key and value, sorted by key.
    static std::vector<std::pair<std::string, Value>> Entries();
};

}  // namespace engine
