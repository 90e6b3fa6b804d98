/*
 * Drives coroutine functions as routines that belong to a Behaviour, and runs timed method calls
 * beside them. Start takes the handle out of a Coroutine, wraps it in a shared RoutineState and
 * runs it up to its first wait. A co_await on a wait object goes through await_transform, which
 * records the condition in that state; the frame, end-of-frame and fixed passes later call Resume
 * on states whose condition is met. Finish destroys the coroutine frame and, when the routine ran
 * to its end, wakes a parent that awaited it.
 */
#include "engine/core/Routine.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/RoutineScheduler.h"

#include <algorithm>
#include <exception>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Coroutine and its waits
// ---------------------------------------------------------------------------------------------
Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

// Release empties handle_, so a started coroutine is left to the scheduler and is not destroyed
// twice.
Coroutine::~Coroutine() {
    if (handle_) handle_.destroy();  // never started
}

// The exception ends here. The coroutine then reaches its final suspend point, so Resume treats it
// as Finished, which also wakes a waiting parent.
void Coroutine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("routine stopped by an exception");
    }
}

namespace {
RoutineScheduler& Scheduler() { return Engine::Get().routines(); }
}  // namespace

// Runs inside the routine, before it suspends, and relies on Start having set state ahead of the
// first resume.
Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(NextFrame) {
    Scheduler().Suspend(state, WaitKind::NextFrame);
    return {this};
}
Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(const WaitForSeconds& wait) {
    // The deadline counts from the frame's game time: 0.5 s begun at 10.0 gives until = 10.5.
    Scheduler().Suspend(state, WaitKind::GameTime, Engine::Get().time().time + wait.seconds);
    return {this};
}
Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(const WaitForSecondsRealtime& wait) {
    Scheduler().Suspend(state, WaitKind::RealTime, Engine::Get().time().realtimeSinceStartup + wait.seconds);
    return {this};
}
Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(const WaitForEndOfFrame&) {
    Scheduler().Suspend(state, WaitKind::EndOfFrame);
    return {this};
}
Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(const WaitForFixedUpdate&) {
    Scheduler().Suspend(state, WaitKind::FixedUpdate);
    return {this};
}
Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(const WaitUntil& wait) {
    Scheduler().Suspend(state, WaitKind::Until);
    // Suspend clears the predicate, so it has to run before these assignments.
    state->predicate = wait.predicate;
    state->predicateValue = true;
    return {this};
}
Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(const WaitWhile& wait) {
    Scheduler().Suspend(state, WaitKind::Until);
    state->predicate = wait.predicate;
    state->predicateValue = false;
    return {this};
}
Coroutine::ChildAwaiter Coroutine::promise_type::await_transform(Coroutine child) {
    return {Scheduler().StartChild(std::move(child)), this};
}
Coroutine::ChildAwaiter Coroutine::promise_type::await_transform(const Routine& started) {
    return {started.state(), this};
}

bool Coroutine::ChildAwaiter::await_ready() {
    // A child that needed no wait has already finished here, and a null child has nothing to wait
    // for; the parent then carries on without suspending.
    return !child || child->status != RoutineStatus::Running;
}

void Coroutine::ChildAwaiter::await_suspend(Handle) {
    RoutineScheduler& s = Scheduler();
    s.Suspend(promise->state, WaitKind::Child);
    child->waiter = s.Find(promise->state);
}

// ---------------------------------------------------------------------------------------------
// Scheduler
// ---------------------------------------------------------------------------------------------
RoutineScheduler::~RoutineScheduler() { StopEverything(); }

Routine RoutineScheduler::Start(Behaviour* owner, Coroutine routine) {
    if (!routine.valid()) return {};
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->handle.promise().state = state.get();
    state->owner = owner;
    state->status = RoutineStatus::Running;
    owner->internal.routineCount++;
    // Listed before the first Resume, because a routine that awaits a child is looked up in
    // routines_ while it runs.
    routines_.push_back(state);
    Resume(state);
    return Routine(state);
}

std::shared_ptr<RoutineState> RoutineScheduler::StartChild(Coroutine child) {
    // A child takes the owner of the routine now executing, so the owner's StopAll reaches it too.
    Behaviour* owner = current_ ? current_->owner : nullptr;
    if (!owner) return nullptr;
    return Start(owner, std::move(child)).state();
}

void RoutineScheduler::Suspend(RoutineState* state, WaitKind kind, double until) {
    state->wait = kind;
    state->until = until;
    state->predicate = nullptr;
    state->suspendFrame = engine_.time().frameCount;
    state->suspendPass = pass_;
}

std::shared_ptr<RoutineState> RoutineScheduler::Find(RoutineState* state) const {
    for (const auto& r : routines_)
        if (r.get() == state) return r;
    return nullptr;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->status != RoutineStatus::Running) return;
    // Resume nests when a routine starts a child, so the outer current_ is put back afterwards.
    RoutineState* saved = current_;
    current_ = state.get();
    state->wait = WaitKind::None;
    state->executing = true;
    state->handle.resume();
    state->executing = false;
    current_ = saved;
    // A stop requested while the body ran only set the status. The coroutine is suspended now, so
    // its frame can be destroyed.
    if (state->status == RoutineStatus::Stopped) {
        Finish(state, RoutineStatus::Stopped);
    } else if (state->handle.done()) {
        Finish(state, RoutineStatus::Finished);
    }
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state, RoutineStatus status) {
    if (state->handle) {
        state->handle.destroy();
        state->handle = nullptr;
        if (state->owner) state->owner->internal.routineCount--;
    }
    state->status = status;
    needsCollect_ = true;
    // A parent waiting on this routine continues at once, in the same frame.
    if (status == RoutineStatus::Finished) {
        if (auto parent = state->waiter.lock()) {
            state->waiter.reset();
            // The parent may have been stopped since, or may be executing further up the call
            // stack; resuming a coroutine that is not suspended is undefined behaviour.
            if (parent->status == RoutineStatus::Running && parent->wait == WaitKind::Child && !parent->executing)
                Resume(parent);
        }
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->status != RoutineStatus::Running) return;
    state->status = RoutineStatus::Stopped;
    // A routine stopping itself is finished when it next suspends (see Resume).
    if (!state->executing) Finish(state, RoutineStatus::Stopped);
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    if (owner->internal.routineCount <= 0) return;
    // Works on a copy, because destroying a coroutine frame runs the destructors of its locals,
    // and those could change routines_.
    std::vector<std::shared_ptr<RoutineState>> mine;
    for (const auto& r : routines_)
        if (r->owner == owner && r->status == RoutineStatus::Running) mine.push_back(r);
    for (const auto& r : mine) Stop(r);
}

void RoutineScheduler::StopEverything() {
    auto all = routines_;
    for (const auto& r : all) {
        if (r->status == RoutineStatus::Running) {
            r->status = RoutineStatus::Stopped;
            if (!r->executing) Finish(r, RoutineStatus::Stopped);
        }
    }
    Collect();
    invocations_.clear();
}

bool RoutineScheduler::Due(const RoutineState& s) const {
    const TimeState& t = engine_.time();
    // A wait made in frame 7 is first tested in frame 8, even WaitForSeconds(0).
    if (s.suspendFrame >= t.frameCount) return false;
    switch (s.wait) {
        case WaitKind::NextFrame: return true;
        // The slack absorbs rounding in the clock: with until = 10.5, a time of 10.4999995 already
        // counts as due.
        case WaitKind::GameTime: return t.time + 1e-6 >= s.until;
        case WaitKind::RealTime: return t.realtimeSinceStartup + 1e-6 >= s.until;
        case WaitKind::Until: return !s.predicate || s.predicate() == s.predicateValue;
        default: return false;
    }
}

void RoutineScheduler::ResumeFrame() {
    ++pass_;
    // The count is taken once, so routines started during the pass are left for a later one.
    // Entries are copied out because a push_back may move the vector's storage.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->status == RoutineStatus::Running && !s->executing && Due(*s)) Resume(s);
    }
    Collect();
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++pass_;
    const uint64_t pass = pass_;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        // pass_ rises with each pass of any kind. A wait made during pass 11 is resumed by pass
        // 12, even in the same frame; one made during pass 12 fails 12 < 12 and stays for a later
        // pass.
        if (s->status == RoutineStatus::Running && s->wait == WaitKind::EndOfFrame && s->suspendPass < pass)
            Resume(s);
    }
    Collect();
}

void RoutineScheduler::ResumeFixed() {
    ++pass_;
    const uint64_t pass = pass_;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        // Pass numbers, unlike frame numbers, tell apart several fixed steps within one frame.
        if (s->status == RoutineStatus::Running && s->wait == WaitKind::FixedUpdate && s->suspendPass < pass)
            Resume(s);
    }
    Collect();
}

void RoutineScheduler::Collect() {
    // The passes collect after their loops, since erasing inside them would shift entries under
    // the index.
    if (!needsCollect_) return;
    needsCollect_ = false;
    std::erase_if(routines_, [](const auto& r) { return r->status != RoutineStatus::Running; });
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](const auto& r) { return r->status == RoutineStatus::Running; }));
}

// ---------------------------------------------------------------------------------------------
// Delayed calls
// ---------------------------------------------------------------------------------------------
void RoutineScheduler::Invoke(Behaviour* owner, std::string method, float delay, float rate) {
    if (!owner->type().methods.Find(method)) {
        Debug::LogError("Trying to Invoke method: " + owner->type().name + "." + method + " couldn't be called.");
        return;
    }
    invocations_.push_back({Ref<Behaviour>(owner), owner, std::move(method), engine_.time().time + delay, rate});
}

void RoutineScheduler::CancelInvoke(Behaviour* owner, std::string_view method, bool all) {
    for (auto& inv : invocations_) {
        // Only marks the entry, since a method called by RunInvokes may cancel while that loop is
        // walking the list; the erase at its end removes it.
        if (inv.ownerKey == owner && (all || inv.method == method)) inv.cancelled = true;
    }
}

bool RoutineScheduler::IsInvoking(const Behaviour* owner, std::string_view method) const {
    return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& inv) {
        return !inv.cancelled && inv.ownerKey == owner && inv.owner && inv.method == method;
    });
}

void RoutineScheduler::RunInvokes() {
    if (invocations_.empty()) return;
    double now = engine_.time().time;
    const size_t n = invocations_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invocations_[i].cancelled || invocations_[i].at > now + 1e-6) continue;
        Behaviour* b = invocations_[i].owner.get();
        if (!b) {
            invocations_[i].cancelled = true;
            continue;
        }
        // The called method may add invocations and move the vector, so the name is copied and the
        // entry is updated before the call.
        std::string method = invocations_[i].method;
        // The next time counts from the planned one, so lateness does not add up: 2.0 with rate
        // 0.5, run at 2.03, becomes 2.5. An entry runs at most once per RunInvokes, so one that is
        // several periods late catches up over later calls.
        if (invocations_[i].rate > 0) invocations_[i].at += invocations_[i].rate;
        else invocations_[i].cancelled = true;
        if (const auto* m = b->type().methods.Find(method)) (*m)(*b, {});
    }
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled || !inv.owner; });
}

}  // namespace engine
