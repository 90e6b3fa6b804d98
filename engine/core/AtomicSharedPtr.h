// AtomicSharedPtr: the load/store/compare-exchange of std::atomic<std::shared_ptr<T>> over the
// free atomic functions, for standard libraries without the C++20 specialization (the web build's).
#pragma once

#include <atomic>
#include <memory>

namespace engine {

template <typename T>
class AtomicSharedPtr {
public:
    AtomicSharedPtr(std::shared_ptr<T> value) : value_(std::move(value)) {}
    AtomicSharedPtr(const AtomicSharedPtr&) = delete;
    AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;
    std::shared_ptr<T> load() const { return std::atomic_load(&value_); }
    void store(std::shared_ptr<T> value) { std::atomic_store(&value_, std::move(value)); }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        return std::atomic_compare_exchange_weak(&value_, &expected, std::move(desired));
    }

private:
    std::shared_ptr<T> value_;
};

}  // namespace engine
