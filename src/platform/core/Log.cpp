#include "platform/core/Log.h"

#include <algorithm>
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
    if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.emplace_back(message);
    if (Echo()) std::fprintf(stderr, "[log] %.*s\n", static_cast<int>(message.size()), message.data());
}

const std::vector<std::string>& Log::Lines() { return Store(); }
void Log::Clear() { Store().clear(); }
void Log::SetEcho(bool echo) { Echo() = echo; }

size_t Log::Count(std::string_view fragment) {
    size_t n = 0;
    for (const auto& line : Store())
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}
bool Log::Contains(std::string_view fragment) { return Count(fragment) > 0; }

std::string Log::Excerpt(std::string_view value) {
    constexpr size_t kShown = 40;
    size_t cut = std::min(value.size(), kShown);
    while (cut > 0 && cut < value.size() && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    std::string shown;
    for (char c : value.substr(0, cut)) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    if (cut < value.size()) shown += "... (" + std::to_string(value.size()) + " bytes)";
    return shown;
}

}  // namespace engine
