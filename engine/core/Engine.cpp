/*
 * Drives the game one frame at a time and keeps track of which engine is current. Each step sets
 * the clock, then runs input, scene loads, zero or more fixed steps, the update hooks, layout,
 * rendering and the pending destroys, in that order. Systems are called in list order at fixed
 * points between the lifecycle hooks and the routines. Run repeats the step until a quit request
 * or a limit stops it. The Application functions forward to the current engine, so they depend on
 * the pointer that the constructor, Step, Shutdown and the destructor keep up to date.
 */
#include "engine/core/Engine.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/internal/RoutineScheduler.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

namespace engine {

namespace {
// Workers read it too (content paths), so it changes atomically.
std::atomic<Engine*> current{nullptr};
}

// Becomes current before the subsystems are built, and remembers the engine it displaced so the
// destructor can bring that one back.
Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    previous_ = current;
    current = this;
    Random::InitState(config_.seed);
    lifecycle_ = std::make_unique<Lifecycle>(*this);
    routines_ = std::make_unique<RoutineScheduler>(*this);
    scenes_ = std::make_unique<SceneManager>(config_.contentDir.string());
    lastFrame_ = std::chrono::steady_clock::now();
}

// Shutdown needs all three subsystems alive, so it comes before they are released in reverse order
// of creation.
Engine::~Engine() {
    Shutdown();
    scenes_.reset();
    routines_.reset();
    lifecycle_.reset();
    if (current == this) current = previous_;
}

Engine* Engine::Current() { return current.load(std::memory_order_acquire); }

Engine& Engine::Get() {
    if (!current) {
        Debug::LogError("engine: no engine has been made (make an engine::Engine first)");
        std::abort();
    }
    return *current.load(std::memory_order_acquire);
}

// Adding a system twice has no effect, so it gets each callback once per pass.
void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

// The first call returns 0, which keeps setup time out of the first frame. Step calls this even
// when the frame time is injected, so a later measured frame covers only its own interval.
float Engine::MeasureFrameTime() {
    auto now = std::chrono::steady_clock::now();
    float dt = firstFrame_ ? 0.0f : std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    firstFrame_ = false;
    return dt;
}

// One frame, top to bottom.
void Engine::Step(std::optional<float> frameTime) {
    if (current.load(std::memory_order_relaxed) != this) current = this;
    frameStats_.BeginFrame();

    // Time: the frame's length is injected (deterministic runs) or measured.
    float measured = MeasureFrameTime();
    // The argument wins over the configured fixed time, which wins over the measured time.
    float dt = frameTime ? *frameTime : (config_.fixedFrameTime ? *config_.fixedFrameTime : measured);
    dt = std::max(0.0f, dt);
    time_.frameCount++;
    // Only the game clocks are capped: with a maximum of 0.1, a 0.5 s frame advances unscaledTime
    // by 0.1 but realtimeSinceStartup by 0.5.
    time_.unscaledDeltaTime = std::min(dt, time_.maximumDeltaTime);
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.realtimeSinceStartup += dt;

    // Input, then scene loads queued last frame, then systems' frame start.
    if (pollInput) pollInput();
    scenes_->ProcessLoads();
    for (EngineSystem* s : systems_) s->OnFrameStart();
    lifecycle_->RunStarts();

    // Fixed steps: physics, FixedUpdate, routines waiting for the physics step.
    while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + 1e-6) {
        // With a fixed step of 0.02 and both clocks at 0, a 0.05 s frame runs two steps and leaves
        // 0.01 for later frames. The 1e-6 keeps rounding from delaying a step that is due.
        time_.inFixedStep = true;
        time_.fixedTime += time_.fixedDeltaTime;
        for (EngineSystem* s : systems_) s->OnFixedStep(time_.fixedDeltaTime);
        lifecycle_->RunHook(kHookFixedUpdate);
        for (EngineSystem* s : systems_) s->OnAfterFixedUpdate(time_.fixedDeltaTime);
        routines_->ResumeFixed();
        time_.inFixedStep = false;
        lifecycle_->RunStarts();
    }

    // Update, then routines and delayed calls, then LateUpdate.
    lifecycle_->RunHook(kHookUpdate);
    routines_->ResumeFrame();
    routines_->RunInvokes();
    lifecycle_->RunHook(kHookLateUpdate);

    // UI layout and rendering.
    for (EngineSystem* s : systems_) s->OnLayout();
    for (EngineSystem* s : systems_) s->OnRender();

    // End of frame: end-of-frame waits, after-frame hooks, then pending destroys.
    routines_->ResumeEndOfFrame();
    lifecycle_->RunHook(kHookAfterFrame);
    for (EngineSystem* s : systems_) s->OnFrameEnd();
    lifecycle_->ProcessDestroys();
    if (frameStats_.enabled()) {
        // The frame is credited to the scene active at its end, or to an empty name when there is
        // none.
        Scene* active = scenes_->active();
        frameStats_.EndFrame(active ? active->name() : std::string());
    }
}

// A negative limit means no limit, and 0 runs no frames. Seconds are counted on the engine's
// clock, so a fixed frame time of 0.5 with maxSeconds 1 gives two frames however long they really
// take.
int64_t Engine::Run(int64_t maxFrames, double maxSeconds) {
    int64_t frames = 0;
    double start = time_.realtimeSinceStartup;
    while (!quitRequested_) {
        if (maxFrames >= 0 && frames >= maxFrames) break;
        if (maxSeconds >= 0 && time_.realtimeSinceStartup - start >= maxSeconds) break;
        auto frameStart = std::chrono::steady_clock::now();
        Step();
        ++frames;
        // At a target of 50 the budget is 20 ms, so a 5 ms frame sleeps for 15. A frame over
        // budget does not sleep, and runs with a fixed frame time are not paced.
        if (targetFrameRate > 0 && !config_.fixedFrameTime) {
            auto budget = std::chrono::duration<double>(1.0 / targetFrameRate);
            auto spent = std::chrono::steady_clock::now() - frameStart;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    return frames;
}

void Engine::Quit() { quitRequested_ = true; }

void Engine::ReportContentError(const std::string& message) {
    Debug::LogError("broken content: " + message);
    contentError_ = true;
    quitRequested_ = true;
}

// The flag is set first, so a repeated or nested call returns at once.
void Engine::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    Engine* saved = current;
    // Callbacks run during teardown must reach this engine through Get(), even if another one is
    // current.
    current = this;
    lifecycle_->BroadcastQuit();
    lifecycle_->ProcessDestroys();
    routines_->StopEverything();
    scenes_->UnloadAll();
    current = saved;
}

void Application::Quit() {
    // Without an engine this does nothing, whereas the functions below that use Get() abort.
    if (Engine* e = Engine::Current()) e->Quit();
}
int Application::targetFrameRate() { return Engine::Get().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Get().targetFrameRate = fps; }
std::string Application::persistentDataPath() { return Engine::Get().config().dataDir.string(); }
std::string Application::contentPath() { return Engine::Get().config().contentDir.string(); }
bool Application::isPlaying() { return Engine::Current() != nullptr; }
bool Application::isHeadless() { return Engine::Get().config().headless; }

}  // namespace engine
