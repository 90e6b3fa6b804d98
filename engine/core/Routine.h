// Routines: C++20 coroutines owned by a Behaviour and resumed by the engine once per frame
// (or at the end of the frame / after a physics step) until they finish or are stopped.
//
//   Coroutine IBlink() { while (true) { Toggle(); co_await WaitForSeconds(0.5f); } }
//   StartCoroutine(IBlink());
//
// Parameters are taken by value; never capture references that can dangle.
//
// g++ 12 destroys a lambda or a braced temporary written inside a co_await operand twice. Bind it
// to a named local first (a lint test enforces this):
//   engine::WaitUntil loaded([this] { return isLoaded; });
//   co_await loaded;
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;
class Routine;
struct RoutineState;

// Waits. Each is a plain description; one object can be awaited by many routines.
struct NextFrame {};
struct WaitForSeconds {
    float seconds = 0;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds = 0;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
};

enum class RoutineStatus { NotStarted, Running, Finished, Stopped };

enum class WaitKind { None, NextFrame, GameTime, RealTime, EndOfFrame, FixedUpdate, Until, Child };

// The return type of every routine function.
class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        promise_type* promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) const noexcept {}
        void await_resume() const noexcept {}
    };
    struct ChildAwaiter {
        std::shared_ptr<RoutineState> child;
        promise_type* promise;
        bool await_ready();
        void await_suspend(Handle);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(const WaitForSeconds& wait);
        WaitAwaiter await_transform(const WaitForSecondsRealtime& wait);
        WaitAwaiter await_transform(const WaitForEndOfFrame&);
        WaitAwaiter await_transform(const WaitForFixedUpdate&);
        WaitAwaiter await_transform(const WaitUntil& wait);
        WaitAwaiter await_transform(const WaitWhile& wait);
        ChildAwaiter await_transform(Coroutine child);
        ChildAwaiter await_transform(const Routine& started);
    };

    Coroutine() = default;
    Coroutine(Coroutine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Coroutine& operator=(Coroutine&& other) noexcept;
    Coroutine(const Coroutine&) = delete;
    ~Coroutine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Coroutine(Handle h) : handle_(h) {}
    Handle handle_ = nullptr;
};

// One started routine as the engine tracks it.
struct RoutineState {
    Coroutine::Handle handle;
    Behaviour* owner = nullptr;
    RoutineStatus status = RoutineStatus::NotStarted;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> predicate;
    bool predicateValue = true;  // WaitUntil resumes when predicate() == predicateValue
    std::weak_ptr<RoutineState> waiter;  // routine waiting for this one to finish
    int64_t suspendFrame = 0;
    uint64_t suspendPass = 0;
    bool executing = false;
};

// A handle to a started routine (what StartCoroutine returns).
class Routine {
public:
    Routine() = default;
    explicit Routine(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    RoutineStatus status() const { return state_ ? state_->status : RoutineStatus::NotStarted; }
    bool IsRunning() const { return status() == RoutineStatus::Running; }
    bool IsDone() const { return status() == RoutineStatus::Finished || status() == RoutineStatus::Stopped; }
    explicit operator bool() const { return static_cast<bool>(state_); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    bool operator==(const Routine& o) const { return state_ == o.state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

}  // namespace engine
