#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The preferences file: a JSON object of 32-bit integers and texts, written one entry a line, so
// that a byte gone bad costs the entry on its line and the rest still reads. A file that is not a
// JSON object as a whole (or is larger than it may be) is damaged: what its lines still hold is read
// from it, and it is kept aside before it is next replaced.
namespace preferences_file {

using Value = std::variant<int32_t, std::string>;
using Values = std::map<std::string, Value>;

// Far more than the game's few preferences need; a larger file is damaged, and only this much of
// it is read.
inline constexpr std::size_t kLargestFile = std::size_t{64} << 10;
// The longest key or text value kept: longer ones are entries of no use to the game.
inline constexpr std::size_t kLongestText = 1024;

struct Read {
    Values values;
    bool damaged = false;     // not a JSON object as a whole, or too large
    std::string why;          // what is wrong with a damaged file
    std::size_t skipped = 0;  // entries of a kind the store does not keep (or too long)
    std::size_t lost = 0;     // lines of a damaged file that no longer read
};
Read Parse(std::string_view bytes);
std::string Write(const Values& values);

}  // namespace preferences_file
}  // namespace engine
