// The whole game running offscreen at 1280x720 on the GL renderer, for the scene benchmarks: the
// engine with its systems (null audio, platform services, physics, navigation, UI, content), the
// intro's start tapped, and the hub reached. Benchmarks then drive it and time its frames.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/audio/Audio.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Services.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace bench {

class OffscreenGame {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr float kFrame = 1.0f / 60;

    // `name` names the run's own data folder under the system's temporary folder.
    explicit OffscreenGame(const std::string& name);
    ~OffscreenGame();

    // Empty when the game stands in the hub, else what went wrong.
    const std::string& error() const { return error_; }
    bool ok() const { return error_.empty() && renderer; }
    void Fail(std::string why) { error_ = std::move(why); }

    static std::string ActiveScene();
    void Step(int frames = 1);
    // Steps until `done` holds, at most `frames` frames; whether it held.
    template <class Done>
    bool StepUntil(Done done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
    // Closes a full-screen ad the way a child would, waiting for its close button.
    void CloseAds();
    // Chooses robot `characterId`, loads its group as the hub's start does, opens its assembly scene
    // behind the loading panel and steps `settleFrames` frames into it; false when the robot or
    // its loader is missing.
    bool OpenAssembly(int characterId, int settleFrames);

    // One timed frame: the frame, then the GPU's work for it.
    void TimedFrame();
    // fps, draw calls and triangles of the last frame; the picture of it when MARVASK_BENCH_SCREENSHOT is set.
    void Report(benchmark::State& state);

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::PrefsStore> prefs;
    std::unique_ptr<engine::AudioSystem> audio;
    std::unique_ptr<engine::RenderSystem> renderer;
    std::unique_ptr<engine::Services> services;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::NavMeshSystem> nav;
    std::unique_ptr<engine::UiSystem> ui;
    std::unique_ptr<engine::UiRenderer> uiRenderer;
    std::unique_ptr<engine::AssetSystem> assets;
    engine::InputSystem input;
    engine::ScriptedInput finger{input};

private:
    std::string error_;
};

}  // namespace bench
