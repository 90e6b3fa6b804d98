// Engine: the context that owns the frame loop and the subsystems. Tests make a headless one and
// step it with a fixed frame time; the game makes one in main(). One engine is current at a time.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Time.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SceneManager;
class RoutineScheduler;
class Lifecycle;
class Object;

struct EngineConfig {
    bool headless = true;
    std::filesystem::path contentDir = "content";
    std::filesystem::path dataDir = ".";
    // When set, every frame lasts exactly this many seconds (deterministic runs).
    std::optional<float> fixedFrameTime;
    uint64_t seed = 1;
};

// A subsystem that joins the frame loop at named points (physics, UI, rendering, audio ...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameStart() {}               // after input, before fixed steps
    virtual void OnFixedStep(float /*dt*/) {}    // the physics step, before FixedUpdate
    virtual void OnAfterFixedUpdate(float /*dt*/) {}  // contacts are reported here
    virtual void OnLayout() {}                   // after LateUpdate (UI layout)
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}                 // after end-of-frame work
    virtual void OnObjectDestroyed(Object* /*object*/) {}  // just before an object is deleted
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    static Engine& Get();  // Current(); the program must have made one

    const EngineConfig& config() const { return config_; }
    TimeState& time() { return time_; }
    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return *routines_; }
    // Per-scene frame times (recorded once enabled: --bench and the benchmarks).
    FrameStats& frameStats() { return frameStats_; }
    Lifecycle& lifecycle() { return *lifecycle_; }

    // Systems join the loop in the order added; the engine does not own them.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    const std::vector<EngineSystem*>& systems() const { return systems_; }
    // Called at the very start of each frame (the input layer polls here).
    std::function<void()> pollInput;

    // Runs one frame of `frameTime` seconds (or the fixed/measured time when omitted).
    void Step(std::optional<float> frameTime = std::nullopt);
    // Steps until Quit() or the limits; returns the number of frames run.
    int64_t Run(int64_t maxFrames = -1, double maxSeconds = -1);
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    // OnApplicationQuit everywhere, then tears every scene down (also done by the destructor).
    void Shutdown();

    int targetFrameRate = -1;

    // Broken content (a scene or table that cannot be read): logs, stops the loop, and makes the
    // program exit with a non-zero code.
    void ReportContentError(const std::string& message);
    bool hasContentError() const { return contentError_; }

private:
    float MeasureFrameTime();

    EngineConfig config_;
    TimeState time_;
    std::unique_ptr<Lifecycle> lifecycle_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<EngineSystem*> systems_;
    FrameStats frameStats_;
    Engine* previous_ = nullptr;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool contentError_ = false;
    std::chrono::steady_clock::time_point lastFrame_;
    bool firstFrame_ = true;
};

// Application-level settings of the running program.
class Application {
public:
    static void Quit();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static std::string persistentDataPath();
    static std::string contentPath();
    static bool isPlaying();
    static bool isHeadless();
};

}  // namespace engine
