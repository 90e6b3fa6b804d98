// CPU time of one frame of a busy stage: 50 animators with 30 tracks each and 20 particle systems
// of 200 live particles each (the target is at most 1 ms per frame), without drawing and with the
// null renderer (which builds the particle quads and does all the drawing maths).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/null/NullBackend.h"

namespace {

// Times Engine::Step on a stage that has already settled into a steady load. MakeController
// describes one clip as JSON, and the controller parsed from it is shared by the animators of all
// the robots. The Stage constructor creates the engine first, then the optional renderer, the
// robots and the effects, and finally runs warm-up frames. The two benchmarks differ only in the
// flag that attaches a camera and a RenderSystem.
constexpr int kTracks = 30;

// One looping clip that swings 30 part nodes (10 parts × position, rotation, scale).
engine::AnimatorControllerHandle MakeController() {
    engine::Json clip = {{"name", "Swing"}, {"length", 1.0}, {"tracks", engine::Json::array()}};
    const char* properties[] = {"localPosition", "localRotation", "localScale"};
    for (int i = 0; i < kTracks; ++i) {
        engine::Json keys = engine::Json::array();
        for (int k = 0; k <= 4; ++k) {
            // The sign flips from key to key, so track 8 swings 2, -2, 2, -2, 2. Keys 0 and 4 are
            // equal, which lets the loop wrap at 1.0 s without a jump.
            float v = (k % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>(i % 7 + 1);
            keys.push_back({{"time", k * 0.25}, {"value", {v * 0.1f, v, v * 0.5f}}});
        }
        // Three tracks in a row share a part: track 7 drives localRotation of Part2 with smooth
        // keys. The paths must match the child names that Stage creates, and kTracks must stay a
        // multiple of 3 or the last tracks have no part.
        clip["tracks"].push_back({{"path", "Part" + std::to_string(i / 3)},
                                  {"property", properties[i % 3]},
                                  {"interpolation", i % 2 ? "smooth" : "linear"},
                                  {"keys", keys}});
    }
    engine::Json document = {{"states", {{{"name", "Swing"}, {"clip", "Swing"}, {"loop", true}}}},
                             {"clips", {clip}}};
    return engine::AnimatorController::FromJson(document, "Bench", nullptr);
}

struct Stage {
    // Declared before the renderer, so it is destroyed after it.
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::RenderSystem> renderer;
    explicit Stage(bool draw) {
        engine::Debug::SetEcho(false);
        engine::EngineConfig config;
        config.fixedFrameTime = 1.0f / 60.0f;
        engine = std::make_unique<engine::Engine>(config);
        engine::SceneManager::CreateScene("Bench");
        if (draw) {
            renderer = std::make_unique<engine::RenderSystem>(std::make_unique<engine::NullBackend>());
            // The engine gets a plain pointer; Stage keeps the ownership.
            engine->AddSystem(renderer.get());
            engine::GameObject* camera = engine::GameObject::Create("Main Camera");
            camera->transform()->SetPosition({0, 2, -30});
            camera->AddComponent<engine::Camera>();
        }
        auto controller = MakeController();
        for (int r = 0; r < 50; ++r) {
            engine::GameObject* robot = engine::GameObject::Create("Robot" + std::to_string(r));
            for (int p = 0; p < kTracks / 3; ++p)
                engine::GameObject::Create("Part" + std::to_string(p), robot->transform());
            robot->AddComponent<engine::Animator>()->runtimeAnimatorController = controller;
        }
        for (int s = 0; s < 20; ++s) {
            engine::GameObject* go = engine::GameObject::Create("Effect" + std::to_string(s));
            // Kept inactive while its modules are filled in, so the system starts with its
            // complete settings.
            go->SetActive(false);
            auto* ps = go->AddComponent<engine::ParticleSystem>();
            ps->main.startLifetime = 2.0f;
            ps->main.gravityModifier = 0.5f;
            // 100 particles a second living 2 s make 200, exactly this limit, so the count levels
            // off after 2 s and the 3 s warm-up leaves a margin.
            ps->main.maxParticles = 200;
            ps->emission.rateOverTime = 100;
            ps->colorOverLifetime = {true, {{0, engine::Colors::white}, {1, engine::Colors::clear}}};
            ps->sizeOverLifetime = {true, {{0, 1}, {1, 0}}};
            // Rows of five, 3 units apart: effect 7 stands at x = 0, y = 1.
            go->transform()->SetPosition(
                {static_cast<float>(s % 5) * 3.0f - 6.0f, static_cast<float>(s / 5), 0});
            go->SetActive(true);
        }
        for (int i = 0; i < 180; ++i) engine->Step();  // 3 s: every system at 200 live particles
    }
    ~Stage() {
        // The engine must drop its pointer while the renderer still exists.
        if (renderer) engine->RemoveSystem(renderer.get());
    }
};

void BM_BusyStageFrame(benchmark::State& state) {
    Stage stage(false);
    for (auto _ : state) stage.engine->Step();
    state.SetLabel("50 animators x 30 tracks + 20 systems x 200 particles");
}
BENCHMARK(BM_BusyStageFrame)->Unit(benchmark::kMicrosecond);

void BM_BusyStageFrameNullRenderer(benchmark::State& state) {
    Stage stage(true);
    for (auto _ : state) stage.engine->Step();
    state.SetLabel("the same, drawn by the null renderer");
}
BENCHMARK(BM_BusyStageFrameNullRenderer)->Unit(benchmark::kMicrosecond);

}  // namespace
