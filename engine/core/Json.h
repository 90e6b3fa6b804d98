// Reading JSON from outside data without exceptions: members looked up only on objects, numbers taken
// only when their type holds them, texts only when they are texts. Code that reads a document uses
// these instead of nlohmann's throwing `value`, `at` and `get` on values of an unchecked kind.
#pragma once

#include "engine/core/Fields.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The member `key` of `value` when it is an object that has it, else nullptr.
inline const Json* JsonMember(const Json& value, std::string_view key) {
    if (!value.is_object()) return nullptr;
    auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
}

// `value` as a number of type T when it is a number that T holds (finite, within range).
template <class T>
std::optional<T> JsonNumber(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    if constexpr (std::is_integral_v<T>) {
        if (!value.is_number_integer()) return std::nullopt;
    }
    double number = value.get<double>();
    if (!detail::Fits<T>(number)) return std::nullopt;
    if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) return static_cast<T>(value.get<unsigned long long>());
        return static_cast<T>(value.get<long long>());
    }
    return static_cast<T>(number);
}

// The number member `key`, or `fallback` when it is absent or not a number that T holds.
template <class T>
T JsonNumber(const Json& value, std::string_view key, T fallback) {
    const Json* member = JsonMember(value, key);
    std::optional<T> number = member ? JsonNumber<T>(*member) : std::nullopt;
    return number ? *number : fallback;
}

// The text member `key`, or `fallback` when it is absent or not a text.
inline std::string JsonText(const Json& value, std::string_view key, std::string fallback = {}) {
    const Json* member = JsonMember(value, key);
    return member && member->is_string() ? member->get_ref<const std::string&>() : std::move(fallback);
}

// A short piece of a value for messages; never throws, even on texts that are not UTF-8.
inline std::string JsonShown(const Json& value, size_t limit = 60) {
    std::string shown = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (shown.size() > limit) shown = shown.substr(0, limit - 3) + "...";
    return shown;
}

}  // namespace engine
