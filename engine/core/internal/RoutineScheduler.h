// Engine-internal: the list of running routines and delayed calls, resumed at fixed frame points.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
    ~RoutineScheduler();

    Routine Start(Behaviour* owner, Coroutine routine);
    // Starts `child` for the routine being executed; used by `co_await Child()`.
    std::shared_ptr<RoutineState> StartChild(Coroutine child);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAll(Behaviour* owner);
    void StopEverything();

    // Frame points.
    void ResumeFrame();      // after Update: next-frame, game-time, real-time and predicate waits
    void ResumeEndOfFrame();  // after rendering
    void ResumeFixed();      // after each fixed step

    // The routine whose code is running now (nullptr outside routines).
    RoutineState* current() const { return current_; }
    void Suspend(RoutineState* state, WaitKind kind, double until = 0);
    std::shared_ptr<RoutineState> Find(RoutineState* state) const;
    size_t runningCount() const;

    // Delayed calls by operation name.
    void Invoke(Behaviour* owner, std::string method, float delay, float rate);
    void CancelInvoke(Behaviour* owner, std::string_view method, bool all);
    bool IsInvoking(const Behaviour* owner, std::string_view method) const;
    void RunInvokes();

private:
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state, RoutineStatus status);
    void Collect();
    bool Due(const RoutineState& s) const;

    struct Invocation {
        Ref<Behaviour> owner;
        const Behaviour* ownerKey;
        std::string method;
        double at;
        float rate;  // <= 0: once
        bool cancelled = false;
    };

    Engine& engine_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<Invocation> invocations_;
    RoutineState* current_ = nullptr;
    uint64_t pass_ = 1;
    bool needsCollect_ = false;
};

}  // namespace engine
