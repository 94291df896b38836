// libFuzzer target for the preferences file (platform/services/PlayerPrefs.cpp and
// PreferencesFile.cpp): the input is the file the game opens at start, then a choice is saved and
// the file opened again, as the next start does. Beyond crashes, sanitizer reports and allocations
// past the limit, a finding is:
//  - a file that is a JSON object (within the size the store reads) whose 32-bit whole numbers
//    and texts (within the length it keeps) are not what the store then holds, or one line of the
//    log too many for it (at most one, for entries of other kinds);
//  - a damaged file (not such an object) that is not said to be damaged once, or that a save does
//    not keep aside, byte for byte, as prefs.json.damaged;
//  - a save that the next start does not read back as the same store, or a saved file larger than
//    the store's cap;
//  - a saved file with one byte changed (which byte, and to what, the input decides) that reads
//    back with more than two of its entries lost or changed: one bad byte costs the entry on its
//    line, or the two lines a lost line break joins;
//  - a stored truck that names no truck (1 to 9), whatever the file says.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/PlayerPrefs.h"
#include "platform/services/PreferencesFile.h"
#include "progress/PreferenceKeys.h"
#include "progress/StoredTruck.h"

using namespace engine;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {
const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "bonerally-prefs-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] { fs::remove_all(Folder()); });
        return fs::path(pattern);
    }();
    return folder;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
void WriteTo(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }

bool IsInt32(const json& v) {
    return v.is_number_integer() && (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                                                            : v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                                                  v.get<int64_t>() <= std::numeric_limits<int32_t>::max());
}
bool Kept(const std::string& key, const json& value) {
    if (key.size() > preferences_file::kLongestText) return false;
    return IsInt32(value) || (value.is_string() && value.get_ref<const std::string&>().size() <= preferences_file::kLongestText);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Quiet, and no save waits for the disk: what is checked is what the files hold.
    static const bool quiet = (Log::SetEcho(false), SetFlushToDisk(false), true);
    (void)quiet;
    const fs::path file = Folder() / "prefs.json";
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove(entry.path());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WriteTo(file, bytes);

    Log::Clear();
    PlayerPrefs::Open(file);
    const json j = bytes.size() <= preferences_file::kLargestFile ? json::parse(bytes, nullptr, false) : json();
    const bool good = !j.is_discarded() && j.is_object();
    if (good) {
        size_t kept = 0;
        for (const auto& [key, value] : j.items()) {
            if (!Kept(key, value)) continue;
            if (IsInt32(value)) {
                if (!PlayerPrefs::HasKey(key) || PlayerPrefs::GetInt(key, 1) != value.get<int64_t>() ||
                    PlayerPrefs::GetInt(key, 2) != value.get<int64_t>())
                    __builtin_trap();
            } else if (PlayerPrefs::GetString(key, "\x01") != value.get<std::string>()) {
                __builtin_trap();
            }
            ++kept;
        }
        if (PlayerPrefs::Entries().size() != kept) __builtin_trap();
        if (Log::Lines().size() > (kept == j.size() ? 0u : 1u)) __builtin_trap();
    } else if (Log::Count("is damaged") != 1 || Log::Lines().size() > 2) {
        __builtin_trap();
    }
    const int truck = prefs::StoredTruck();
    if (truck < 1 || truck > prefs::kTrucks) __builtin_trap();

    // A choice saved, and the next start reads what this one holds.
    PlayerPrefs::SetString(prefs::SelectedTheme, "Usa");
    if (!good && Read(Folder() / "prefs.json.damaged") != bytes) __builtin_trap();
    const auto before = PlayerPrefs::Entries();
    const std::string saved = Read(file);
    if (saved.size() > preferences_file::kLargestFile) __builtin_trap();
    PlayerPrefs::Open(file);
    if (PlayerPrefs::Entries() != before) __builtin_trap();

    // One byte of the saved file changed: at most the entries of two lines are lost or changed.
    const std::size_t hash = std::hash<std::string>{}(bytes);
    std::string changed = saved;
    changed[hash % changed.size()] = static_cast<char>(changed[hash % changed.size()] ^ (((hash >> 32) % 255) + 1));
    WriteTo(file, changed);
    PlayerPrefs::Open(file);
    std::size_t same = 0;
    const auto after = PlayerPrefs::Entries();
    for (const auto& entry : before)
        if (std::find(after.begin(), after.end(), entry) != after.end()) ++same;
    if (same + 2 < before.size()) __builtin_trap();
    PlayerPrefs::Close();
    return 0;
}
