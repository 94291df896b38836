#pragma once
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A scene or template that cannot be built: the message names the file, the object and the field.
// It is one line of the log however the file's names were written: control characters in them (a
// key written "a\nb") show escaped, and a name of a megabyte does not make a megabyte of message.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::string_view what) : std::runtime_error(OneLine(what)) {}

    static constexpr std::size_t kLongest = 2000;
    static std::string OneLine(std::string_view text) {
        std::string line;
        for (char c : text.substr(0, kLongest)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte != 0x7f) {
                line += c;
            } else {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, c == '\n' ? "\\n" : "\\x%02x", byte);
                line += escaped;
            }
        }
        if (text.size() > kLongest) line += "...";
        return line;
    }
};

}  // namespace engine
