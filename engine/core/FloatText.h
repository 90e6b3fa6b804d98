// ShortestFloatText: the shortest text that reads back as the same float (std::to_chars; the web
// build's library has no floating-point to_chars, so there it prints the fewest %g digits that
// read back the same).
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

inline std::string ShortestFloatText(float value) {
    char text[32];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
#else
    auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
#endif
}

}  // namespace engine
