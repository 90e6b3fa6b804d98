// UiEvent: the event a widget raises (a button's click, a toggle's change ...). It holds listeners
// added in code and calls set up in a scene document ({"target": ref, "method": "Name"}), which are
// operations of the target's Methods table called by name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Math.h"

namespace engine {

// One call configured in a document. With `passValue` the event's own value (bool, int, float or
// text) is passed instead of the fixed argument.
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    bool passValue = false;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;

    void Fields(FieldVisitor& v) {
        MARVASK_FIELD(v, target);
        MARVASK_FIELD(v, method);
        MARVASK_FIELD(v, passValue);
        MARVASK_FIELD(v, intArgument);
        MARVASK_FIELD(v, floatArgument);
        MARVASK_FIELD(v, stringArgument);
    }
};

namespace detail {
// Calls a persistent call's operation; logs when the target has no operation of that name.
void InvokePersistentCall(const PersistentCall& call, const MessageArg* value);
// Once the document's references are resolved, reports each call whose target has no operation of
// its name (a renamed operation would leave a button that does nothing).
void CheckPersistentCalls(const std::vector<PersistentCall>& calls, ReadContext& context);

template <class T>
MessageArg ToMessageArg(const T& value) {
    MessageArg a;
    if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T>) {
        a.kind = MessageArg::Kind::Int;
        a.intValue = static_cast<int>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        a.kind = MessageArg::Kind::Float;
        a.floatValue = static_cast<float>(value);
    } else if constexpr (std::is_convertible_v<T, std::string>) {
        a.kind = MessageArg::Kind::String;
        a.stringValue = value;
    }
    return a;
}
}  // namespace detail

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Token = uint64_t;

    UiEvent() = default;
    // Copies (clones of a component) take the document's calls only, never code listeners.
    UiEvent(const UiEvent& other) : persistentCalls(other.persistentCalls) {}
    UiEvent& operator=(const UiEvent& other) {
        persistentCalls = other.persistentCalls;
        return *this;
    }

    // Adds a listener; keep the token to remove just this one.
    Token AddListener(Listener listener) {
        listeners_.push_back({nextToken_, std::move(listener)});
        return nextToken_++;
    }
    void RemoveListener(Token token) {
        std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
    }
    // Removes the listeners added in code; the document's calls stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Document calls first, then code listeners in the order added. Listeners added or removed
    // while raising take effect from the next raise.
    void Invoke(Args... args) const {
        std::vector<PersistentCall> calls = persistentCalls;
        for (const auto& call : calls) {
            if constexpr (sizeof...(Args) == 1) {
                MessageArg value = detail::ToMessageArg(args...);
                detail::InvokePersistentCall(call, call.passValue ? &value : nullptr);
            } else {
                detail::InvokePersistentCall(call, nullptr);
            }
        }
        std::vector<Entry> snapshot = listeners_;
        for (const auto& e : snapshot) e.fn(args...);
    }

    std::vector<PersistentCall> persistentCalls;

private:
    struct Entry {
        Token token;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    Token nextToken_ = 1;
};

// A document stores the event as its list of calls.
template <class... Args>
struct FieldTraits<UiEvent<Args...>> {
    using E = UiEvent<Args...>;
    static void Read(E& e, const Json& j, ReadContext& c) {
        FieldTraits<std::vector<PersistentCall>>::Read(e.persistentCalls, j, c);
        detail::CheckPersistentCalls(e.persistentCalls, c);
    }
    static void Write(const E& e, Json& j, const WriteContext& c) {
        FieldTraits<std::vector<PersistentCall>>::Write(e.persistentCalls, j, c);
    }
    static void Remap(E& e, const RemapContext& c) {
        FieldTraits<std::vector<PersistentCall>>::Remap(e.persistentCalls, c);
    }
};

}  // namespace engine
