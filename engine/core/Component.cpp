/*
 * Passes transform, tag and message calls on to the owning object, and shortens C++ type names for
 * component descriptors. A component not yet attached answers with null, false or nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::SendMessage(std::string_view method, const MessageArg& arg) const {
    if (gameObject_) gameObject_->SendMessage(method, arg);
}

std::string ShortTypeName(const std::type_info& info) {
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string full = status == 0 && demangled ? demangled.get() : info.name();
    // Drop template arguments' namespaces only at the top level: "a::b::C<x::Y>" -> "C<x::Y>".
    int depth = 0;
    // Start of the last part of the name. For "a::b::C<x::Y>" it moves to 3, then 6, and the "::"
    // inside the brackets is ignored.
    size_t cut = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char ch = full[i];
        if (ch == '<') ++depth;
        else if (ch == '>') --depth;
        else if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':') cut = i + 2;
    }
    return full.substr(cut);
}

}  // namespace engine
