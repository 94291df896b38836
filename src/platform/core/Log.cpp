/*
 * Keeps a capped list of log lines in memory and mirrors each new one to standard error while echo
 * is on. The list and the echo flag are function-local statics, so they exist from their first
 * use.
 */
#include "platform/core/Log.h"

#include <cstdio>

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
// Keeps a run that logs every frame from growing without bound.
constexpr size_t kMaxLines = 10000;
}  // namespace

void Log::Write(std::string_view message) {
    auto& lines = Store();
    // At 10000 lines the oldest 5000 go at once, so this write leaves 5001 and the costly shift is
    // rare.
    if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.emplace_back(message);
    if (Echo()) std::fprintf(stderr, "[log] %.*s\n", static_cast<int>(message.size()), message.data());
}

const std::vector<std::string>& Log::Lines() { return Store(); }
void Log::Clear() { Store().clear(); }
void Log::SetEcho(bool echo) { Echo() = echo; }

// Counts matching lines, not occurrences; an empty fragment matches each line.
size_t Log::Count(std::string_view fragment) {
    size_t n = 0;
    for (const auto& line : Store())
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}
bool Log::Contains(std::string_view fragment) { return Count(fragment) > 0; }

}  // namespace engine
