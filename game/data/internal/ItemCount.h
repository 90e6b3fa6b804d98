// Counts of items: signed 32-bit integers carried as decimal text. Sums saturate at the limits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ItemCount {

// An optional sign and one or more decimal digits that fit a signed 32-bit integer; else nullopt.
inline std::optional<int32_t> Parse(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

// a + b (or a - b), held at INT32_MIN / INT32_MAX instead of wrapping.
inline int32_t SaturatingAdd(int32_t a, int64_t b) {
    int64_t sum = int64_t{a} + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}

inline std::string Text(int32_t value) {
    return std::to_string(value);
}

}  // namespace ItemCount
