#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The diagnostic log. Every line also goes to standard error unless echo is off;
// tests read the lines kept in memory.
class Log {
public:
    static void Write(std::string_view message);
    static const std::vector<std::string>& Lines();
    static void Clear();
    static bool Contains(std::string_view fragment);
    static size_t Count(std::string_view fragment);
    static void SetEcho(bool echo);

    // A value from a file (a stored preference, a name) as a log line shows it: its first few
    // characters on one line, and its length when it is longer, never the whole of a long value.
    static std::string Excerpt(std::string_view value);
};

}  // namespace engine
