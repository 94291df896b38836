/*
 * Keeps a capped list of log lines in memory and echoes them to standard error; writing, clearing,
 * counting and the echo switch take one mutex. The list, flag and mutex are function statics,
 * built on first use, so even a static initialiser elsewhere can log.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::vector<std::string>& Store() {
    static std::vector<std::string> lines;
    return lines;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
// A save on a thread of its own logs too.
std::mutex& Guard() {
    static std::mutex mutex;
    return mutex;
}
// Keeps a run that logs every frame from growing without bound.
constexpr size_t kMaxLines = 10000;
}  // namespace

void Log::Write(std::string_view message) {
    std::lock_guard lock(Guard());
    auto& lines = Store();
    // At 10000 lines the oldest 5000 go in one erase, leaving 5001 after this write, so the
    // shifting cost is not paid on each line.
    if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.emplace_back(message);
    if (Echo()) std::fprintf(stderr, "[log] %.*s\n", static_cast<int>(message.size()), message.data());
}

const std::vector<std::string>& Log::Lines() { return Store(); }
void Log::Clear() {
    std::lock_guard lock(Guard());
    Store().clear();
}
void Log::SetEcho(bool echo) {
    std::lock_guard lock(Guard());
    Echo() = echo;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
size_t Log::Count(std::string_view fragment) {
    std::lock_guard lock(Guard());
    size_t n = 0;
    for (const auto& line : Store())
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}
bool Log::Contains(std::string_view fragment) { return Count(fragment) > 0; }

std::string Log::Excerpt(std::string_view value) {
    constexpr size_t kShown = 40;
    // If a two-byte character sits at bytes 39 and 40, the cut moves back from 40 to 39 and drops
    // it whole.
    size_t cut = std::min(value.size(), kShown);
    while (cut > 0 && cut < value.size() && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    std::string shown;
    for (char c : value.substr(0, cut)) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    if (cut < value.size()) shown += "... (" + std::to_string(value.size()) + " bytes)";
    return shown;
}

}  // namespace engine
