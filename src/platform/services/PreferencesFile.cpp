/*
 * Turns the bytes of the store into values and back. Parse first tries them as one JSON object;
 * when that fails, or they are too many, it reads line by line, and both ways pass entries through
 * the same filter. Bad input is counted in the result instead of thrown, which leaves logging and
 * keeping aside to the caller. Write produces the line layout that the line-by-line reading relies
 * on.
 */
#include "platform/services/PreferencesFile.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace engine::preferences_file {
namespace {
using nlohmann::json;

// Takes an entry the store keeps: a 32-bit integer or a text, its key and text not too long.
bool Take(Values& values, const std::string& key, const json& value) {
    if (key.size() > kLongestText) return false;
    // The parser holds a number without a minus sign as unsigned, so this branch takes the
    // negative ones and the next the rest. Kept apart, a huge number cannot wrap into range:
    // 18446744073709551615 taken as int64_t would be -1.
    if (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
        value.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
        values[key] = static_cast<int32_t>(value.get<int64_t>());
        return true;
    }
    if (value.is_number_unsigned() && value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        values[key] = static_cast<int32_t>(value.get<uint64_t>());
        return true;
    }
    if (value.is_string() && value.get_ref<const std::string&>().size() <= kLongestText) {
        values[key] = value.get<std::string>();
        return true;
    }
    return false;
}

void TakeAll(Read& read, const json& object) {
    for (const auto& [key, value] : object.items())
        if (!Take(read.values, key, value)) ++read.skipped;
}

// Each line of a damaged file on its own: ` "Key": value,` as the store writes them.
void ReadLines(Read& read, std::string_view text) {
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        auto trim = [&line] {
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\r')) line.remove_prefix(1);
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
        };
        trim();
        // At most one brace or comma goes from each end: a line of a lone brace ends up empty and
        // is not counted as lost, and `{"a": 1}` on one line still reads.
        if (!line.empty() && line.front() == '{') line.remove_prefix(1);
        if (!line.empty() && (line.back() == ',' || line.back() == '}')) line.remove_suffix(1);
        trim();
        if (line.empty()) continue;
        std::string object = "{";
        object.append(line).append("}");
        json entry = json::parse(object, nullptr, false);
        if (entry.is_discarded() || !entry.is_object() || entry.empty())
            ++read.lost;
        else
            TakeAll(read, entry);
    }
}
}  // namespace

Read Parse(std::string_view bytes) {
    Read read;
    std::string_view text = bytes;
    if (bytes.size() > kLargestFile) {
        read.damaged = true;
        read.why = "it is larger than " + std::to_string(kLargestFile >> 10) + " KB";
        text = bytes.substr(0, kLargestFile);
        // With no newline in the part kept, nothing is read.
        text = text.substr(0, text.rfind('\n') == std::string_view::npos ? 0 : text.rfind('\n'));  // the last line is cut
    } else {
        json whole = json::parse(text, nullptr, false);
        if (!whole.is_discarded() && whole.is_object()) {
            TakeAll(read, whole);
            return read;
        }
        read.damaged = true;
        read.why = whole.is_discarded() ? "it is not valid JSON" : "it is not a JSON object";
    }
    ReadLines(read, text);
    return read;
}

// The dump escapes line breaks inside a text, so an entry never spans two lines, and it replaces
// bytes that are not UTF-8 where it would otherwise throw.
std::string Write(const Values& values) {
    json j = json::object();
    for (const auto& [key, value] : values) std::visit([&, &key = key](const auto& v) { j[key] = v; }, value);
    // One entry a line (an indent of one), so that a damaged file still reads line by line.
    return j.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace engine::preferences_file
