// libFuzzer target for the preferences file (platform/services/PlayerPrefs.cpp): the input is the
// file the game opens at start, then a choice is saved and the file opened again, as the next
// start does. Beyond crashes, sanitizer reports and allocations past the limit, a finding is:
//  - a file that is a JSON object whose 32-bit whole numbers and texts are not what the store
//    then holds, or one line of the log too many for it (at most one, for entries of other kinds);
//  - a damaged file that a save does not keep aside, byte for byte, as prefs.json.damaged;
//  - a save that the next start does not read back as the same store;
//  - a stored truck that names no truck (1 to 9), whatever the file says.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/PlayerPrefs.h"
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

bool IsInt32(const json& v) {
    return v.is_number_integer() && (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                                                            : v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                                                  v.get<int64_t>() <= std::numeric_limits<int32_t>::max());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Log::SetEcho(false), true);
    (void)quiet;
    const fs::path file = Folder() / "prefs.json", aside = Folder() / "prefs.json.damaged";
    fs::remove(aside);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    Log::Clear();
    PlayerPrefs::Open(file);
    const json j = json::parse(bytes, nullptr, false);
    const bool good = !j.is_discarded() && j.is_object();
    if (good) {
        size_t kept = 0;
        for (const auto& [key, value] : j.items()) {
            if (IsInt32(value)) {
                if (!PlayerPrefs::HasKey(key) || PlayerPrefs::GetInt(key, 1) != value.get<int64_t>() ||
                    PlayerPrefs::GetInt(key, 2) != value.get<int64_t>())
                    __builtin_trap();
                ++kept;
            } else if (value.is_string()) {
                if (PlayerPrefs::GetString(key, "\x01") != value.get<std::string>()) __builtin_trap();
                ++kept;
            }
        }
        if (PlayerPrefs::Entries().size() != kept) __builtin_trap();
        if (Log::Lines().size() > (kept == j.size() ? 0u : 1u)) __builtin_trap();
    } else if (!PlayerPrefs::Entries().empty() || Log::Lines().size() != 1) {
        __builtin_trap();
    }
    const int truck = prefs::StoredTruck();
    if (truck < 1 || truck > prefs::kTrucks) __builtin_trap();

    // A choice saved, and the next start reads what this one holds.
    PlayerPrefs::SetString(prefs::SelectedTheme, "Usa");
    if (!good && Read(aside) != bytes) __builtin_trap();
    const auto before = PlayerPrefs::Entries();
    PlayerPrefs::Open(file);
    if (PlayerPrefs::Entries() != before) __builtin_trap();
    PlayerPrefs::Close();
    return 0;
}
