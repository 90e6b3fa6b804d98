// Event<void(Args...)>: a multicast event. The handler list is copy-on-write and swapped with a
// compare-and-swap, so adding or removing from any thread is safe; raising calls every handler
// synchronously on the raising thread. Handlers whose engine object was destroyed are skipped.
#pragma once

#include "engine/core/Object.h"

#include "engine/core/AtomicSharedPtr.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

template <class Signature>
class Event;

template <class... Args>
class Event<void(Args...)> {
public:
    using Function = std::function<void(Args...)>;
    using Token = uint64_t;

    Event() : handlers_(std::make_shared<const List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a free handler; keep the token to remove it.
    Token Add(Function fn) { return AddEntry(Entry{NextToken(), nullptr, nullptr, {}, std::move(fn)}); }

    // Adds obj->method; a second add of the same pair is ignored.
    template <class T>
    void Add(T* obj, void (T::*method)(Args...)) {
        Entry e{NextToken(), obj, MemberKey(method), {}, [obj, method](Args... a) { (obj->*method)(a...); }};
        if constexpr (std::is_base_of_v<Object, T>) e.life = detail::LifeHandle(static_cast<Object*>(obj)->life());
        Update([&](List& list) {
            for (const auto& x : list)
                if (x.owner == obj && x.memberKey == e.memberKey) return false;
            list.push_back(e);
            return true;
        });
    }

    template <class T>
    void Remove(T* obj, void (T::*method)(Args...)) {
        const void* key = MemberKey(method);
        Update([&](List& list) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->owner == obj && it->memberKey == key) {
                    list.erase(it);
                    return true;
                }
            }
            return false;
        });
    }

    void Remove(Token token) {
        Update([&](List& list) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->token == token) {
                    list.erase(it);
                    return true;
                }
            }
            return false;
        });
    }

    // Removes every handler bound to `obj`.
    void RemoveAll(const void* obj) {
        Update([&](List& list) {
            auto before = list.size();
            std::erase_if(list, [&](const Entry& e) { return e.owner == obj; });
            return list.size() != before;
        });
    }

    void Clear() { handlers_.store(std::make_shared<const List>()); }

    bool HasListeners() const { return !handlers_.load()->empty(); }
    explicit operator bool() const { return HasListeners(); }
    size_t listenerCount() const { return handlers_.load()->size(); }

    // Calls every handler present when the call starts, in the order they were added.
    void Invoke(Args... args) const {
        std::shared_ptr<const List> snapshot = handlers_.load();
        for (const auto& e : *snapshot) {
            if (e.life.dead()) continue;
            e.fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        Token token;
        const void* owner;
        const void* memberKey;
        detail::LifeHandle life;
        Function fn;
    };
    using List = std::vector<Entry>;

    template <class M>
    static const void* MemberKey(M method) {
        // One static per member pointer value is not available, so key by its bytes.
        static_assert(sizeof(M) <= 2 * sizeof(void*), "member pointer too large");
        uintptr_t words[2] = {0, 0};
        std::memcpy(words, &method, sizeof(M));
        return reinterpret_cast<const void*>(words[0] ^ (words[1] * 0x9E3779B97F4A7C15ull));
    }

    static Token NextToken() {
        static std::atomic<Token> next{1};
        return next.fetch_add(1);
    }

    Token AddEntry(Entry e) {
        Token token = e.token;
        Update([&](List& list) {
            list.push_back(e);
            return true;
        });
        return token;
    }

    // Copy-on-write update with a compare-and-swap retry loop.
    template <class Mutate>
    void Update(Mutate mutate) {
        std::shared_ptr<const List> current = handlers_.load();
        while (true) {
            auto next = std::make_shared<List>(*current);
            if (!mutate(*next)) return;
            std::shared_ptr<const List> desired = std::move(next);
            if (handlers_.compare_exchange_weak(current, desired)) return;
        }
    }

#ifdef __cpp_lib_atomic_shared_ptr
    std::atomic<std::shared_ptr<const List>> handlers_;
#else
    AtomicSharedPtr<const List> handlers_;
#endif
};

}  // namespace engine
