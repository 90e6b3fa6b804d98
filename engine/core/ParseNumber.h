// Reading numbers from outside text (command lines, scenario files, recordings): the whole text must be
// the number, within the type's range, and floating-point values must be finite. Nothing throws.
#pragma once

#include <cerrno>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// A whole number of type T: no sign for unsigned types, nothing beyond T's range.
template <class T>
std::optional<T> ParseWholeNumber(std::string_view text) {
    static_assert(std::is_integral_v<T>, "ParseWholeNumber reads integer types; use ParseFiniteNumber");
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// A finite number (no NaN, no infinity, nothing that overflows or underflows the type).
template <class T = double>
std::optional<T> ParseFiniteNumber(std::string_view text) {
    static_assert(std::is_floating_point_v<T>, "ParseFiniteNumber reads floating-point types");
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    std::string copy(text);  // strtod needs a terminated text
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(value);
}

}  // namespace engine
