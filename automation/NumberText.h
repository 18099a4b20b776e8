#pragma once
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

#ifndef GV_FLOAT_CHARCONV
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
#define GV_FLOAT_CHARCONV 0
#else
#define GV_FLOAT_CHARCONV 1
#endif
#endif

// Numbers to and from text with std::from_chars / std::to_chars rules, also on standard
// libraries that offer those only for integers (the browser build's). Floats read the same
// words (no leading '+', no spaces, no hex) and are written as the shortest text that reads
// back to the same float.
class NumberText {
public:
    template <class T>
    static std::from_chars_result fromChars(const char* first, const char* last, T& out) {
#if GV_FLOAT_CHARCONV
        return std::from_chars(first, last, out);
#else
        if constexpr (std::is_floating_point_v<T>) return floatFromChars(first, last, out);
        else return std::from_chars(first, last, out);
#endif
    }

    // Writes `v` as the shortest text that reads back to `v`; returns the end, or nullptr
    // when the buffer is too small.
    static char* shortest(char* first, char* last, float v) {
#if GV_FLOAT_CHARCONV
        auto [end, ec] = std::to_chars(first, last, v);
        return ec == std::errc() ? end : nullptr;
#else
        // Written into a buffer of its own first: nine digits always fit there, and what does
        // not fit the caller's buffer is refused whole.
        char text[32];
        for (int digits = 1; digits <= 9; ++digits) {
            const int n = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
            if (n < 0 || n >= static_cast<int>(sizeof text)) return nullptr;
            if (std::strtof(text, nullptr) != v && !std::isnan(v)) continue;
            if (n >= last - first) return nullptr;
            std::memcpy(first, text, static_cast<std::size_t>(n) + 1);
            return first + n;
        }
        return nullptr;
#endif
    }

private:

    template <class T>
    static std::from_chars_result floatFromChars(const char* first, const char* last, T& out) {
        const std::string word(first, last);
        // strtod also takes what from_chars refuses: leading spaces, a '+', hex digits.
        const bool plain = !word.empty() && word.find_first_of(" \t\n\v\f\r+xXpP") == std::string::npos;
        char* end = nullptr;
        const double value = plain ? std::strtod(word.c_str(), &end) : 0.0;
        if (!plain || end == word.c_str()) return {first, std::errc::invalid_argument};
        const char* stop = first + (end - word.c_str());
        if (std::is_same_v<T, float> && std::isfinite(value) && std::fabs(value) > 3.4028234663852886e38)
            return {stop, std::errc::result_out_of_range};
        out = static_cast<T>(value);
        return {stop, std::errc()};
    }
};
