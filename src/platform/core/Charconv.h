#pragma once
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

// std::from_chars for every number the game reads. The browser build's C++ library (LLVM 14's
// libc++) reads only whole numbers with it; there floating-point numbers are read by strtod with
// from_chars's rules: no leading space or plus sign, no hexadecimal, the value left alone when the
// text is no number or out of range.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>) {
        const char* p = first;
        if (p != last && *p == '-') ++p;
        if (p == last || !(*p == '.' || (*p >= '0' && *p <= '9') || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
            return {first, std::errc::invalid_argument};
        std::string text(first, last);
        // "0x1p3" is the number 0 followed by other text, as from_chars reads it.
        const size_t digits = static_cast<size_t>(p - first);
        if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
            text.resize(digits + 1);
        char* end = nullptr;
        errno = 0;
        const long double read = std::strtold(text.c_str(), &end);
        const char* stop = first + (end - text.c_str());
        if (end == text.c_str()) return {first, std::errc::invalid_argument};
        const T narrowed = static_cast<T>(read);
        const bool tooLarge = std::isfinite(read) && !std::isfinite(narrowed);
        if (errno == ERANGE || tooLarge || (read != 0 && narrowed == 0)) return {stop, std::errc::result_out_of_range};
        value = narrowed;
        return {stop, std::errc{}};
    } else
#endif
        return std::from_chars(first, last, value);
}

}  // namespace engine
