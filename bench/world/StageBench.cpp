// Stage world costs, headless at the fixed step of 0.02 s on the shipped content: laying out a stage
// (map, obstacles and navigation; the first visit builds the navigation, later visits take it from
// the cache), the game logic of a frame while every obstacle of a stage bursts at once (debris physics
// and shrinking, over the 3.2 s the pieces live), the idle stage, and one obstacle carved into or
// taken out of the navigation mesh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/registration/GameRegistration.h"
#include "game/world/ObstacleDestruction.h"
#include "tests/game/world/StageRig.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Stage {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<stagetest::StageRig> rig;
    explicit Stage(int characterId, bool layOut = true) {
        engine::Debug::SetEcho(false);
        engine::EngineConfig config;
        config.fixedFrameTime = 0.02f;
        config.contentDir = MARVASK_SOURCE_DIR "/content";
        engine = std::make_unique<engine::Engine>(config);
        engine::SceneManager::CreateScene("Bench");
        RegisterGameComponents();
        rig = std::make_unique<stagetest::StageRig>(*engine, MARVASK_SOURCE_DIR "/content");
        rig->InitData();
        rig->Select(characterId);
        if (layOut) Build();
    }
    ~Stage() {
        engine.reset();
        rig->Shutdown();
    }
    void Build() {
        std::optional<engine::Json> world = rig->Prefab("P_StageWorld");
        engine::Documents::BuildObject(*world, nullptr, "P_StageWorld");
        MapManager::Instance->Init();
    }
    static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
};

// Map, obstacles and navigation; with the cache cleared first (the first visit) or kept (a later one).
void BM_StageSetUp(benchmark::State& state) {
    bool cold = state.range(1) != 0;
    int obstacles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) engine::NavMesh::ClearCache();
        auto stage = std::make_unique<Stage>(static_cast<int>(state.range(0)), false);
        if (!cold) {
            stage->Build();  // fills the cache; this visit is the later one
            stage.reset();
            stage = std::make_unique<Stage>(static_cast<int>(state.range(0)), false);
        }
        state.ResumeTiming();
        stage->Build();
        stage->engine->Step();
        state.PauseTiming();
        obstacles = static_cast<int>(MapManager::Instance->obstacleControllers.size());
        stage.reset();
        state.ResumeTiming();
    }
    state.counters["obstacles"] = obstacles;
}
BENCHMARK(BM_StageSetUp)->ArgsProduct({{1, 2, 3, 4}, {1, 0}})->ArgNames({"robot", "cold"})->Unit(benchmark::kMillisecond);

// Every obstacle's final reaction at once (buildings hit to their last hit), then the frames until
// the last piece is gone: the time is the mean frame of game logic, the longest one a counter.
void BM_AllObstaclesBursting(benchmark::State& state) {
    double worst = 0, total = 0;
    int frames = 0, pieces = 0;
    for (auto _ : state) {
        Stage stage(static_cast<int>(state.range(0)));
        stage.engine->Step();
        pieces = 0;
        for (ObstacleController* o : stagetest::StageRig::Obstacles()) {
            pieces += static_cast<int>(o->obstacleDestruction->obstacleDebrises.size());
            int hits = o->obstacleType == ObstacleType::building ? o->breakCount : 1;
            for (int i = 0; i < hits; ++i) o->CheckEffectType(EffectType::physically);
        }
        double iteration = 0;
        for (int i = 0; i < 170; ++i) {
            auto start = Clock::now();
            stage.engine->Step();
            double ms = Stage::Ms(Clock::now() - start);
            worst = std::max(worst, ms);
            iteration += ms;
            ++frames;
        }
        total += iteration;
        state.SetIterationTime(iteration / 1000.0 / 170.0);
    }
    state.counters["frame_ms"] = total / std::max(frames, 1);
    state.counters["worst_frame_ms"] = worst;
    state.counters["pieces"] = pieces;
}
BENCHMARK(BM_AllObstaclesBursting)
    ->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)
    ->ArgName("robot")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A frame of the laid-out stage with nothing happening.
void BM_IdleStageFrame(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    for (int i = 0; i < 50; ++i) stage.engine->Step();
    for (auto _ : state) stage.engine->Step();
}
BENCHMARK(BM_IdleStageFrame)->Arg(1)->Arg(3)->ArgName("robot")->Unit(benchmark::kMicrosecond);

// One obstacle switched off or on again: the tiles under it rebuilt on the tile cache.
void BM_CarveOrUncarveOneObstacle(benchmark::State& state) {
    Stage stage(1);
    stage.engine->Step();
    engine::NavMeshObstacle* blocker = nullptr;
    for (ObstacleController* o : stagetest::StageRig::Obstacles())
        if (!blocker && o->obstacleDestruction->navMeshObstacle) blocker = o->obstacleDestruction->navMeshObstacle.get();
    engine::NavMeshDataPtr data = engine::NavMesh::addedData().front();
    uint64_t before = data->rebuiltTileCount();
    int changes = 0;
    for (auto _ : state) {
        blocker->SetEnabled(!blocker->enabled());
        stage.rig->nav->RefreshObstacles();
        ++changes;
    }
    state.counters["tiles_per_change"] = static_cast<double>(data->rebuiltTileCount() - before) / std::max(changes, 1);
    state.counters["tiles"] = data->tileCount();
}
BENCHMARK(BM_CarveOrUncarveOneObstacle)->Unit(benchmark::kMillisecond);

}  // namespace
