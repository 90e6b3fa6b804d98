// Navigation costs: building the mesh of a 60 x 60 m stage with obstacles, and a path across it.
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace engine;

namespace {

// A 60 x 60 m floor with 40 buildings (2 x 3 x 2 m) on a grid, as a play stage has.
NavMeshSources Stage() {
    NavMeshSources sources;
    sources.AddBox(TRS({0, -0.5f, 0}, Quat::identity(), {60, 1, 60}), NavMeshArea::Walkable);
    for (int i = 0; i < 40; ++i) {
        float x = -25.0f + 7.0f * static_cast<float>(i % 8), z = -20.0f + 9.0f * static_cast<float>(i / 8);
        sources.AddBox(TRS({x, 1.5f, z}, Quat::Euler(0, 20.0f * i, 0), {2, 3, 2}), NavMeshArea::Walkable);
    }
    return sources;
}

struct NavWorld {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<NavMeshSystem> nav;
    NavWorld() {
        Debug::SetEcho(false);
        engine = std::make_unique<Engine>();
        SceneManager::CreateScene("Bench");
        nav = std::make_unique<NavMeshSystem>(*engine);
    }
};

void BM_BuildStage60x60(benchmark::State& state) {
    NavWorld w;
    NavMeshSources sources = Stage();
    for (auto _ : state) {
        NavMeshDataPtr data = NavMesh::Build(sources, NavMeshBuildSettings{});
        benchmark::DoNotOptimize(data->polygonCount());
    }
}
BENCHMARK(BM_BuildStage60x60)->Unit(benchmark::kMillisecond);

void BM_PathAcrossStage(benchmark::State& state) {
    NavWorld w;
    NavMesh::AddNavMeshData(NavMesh::Build(Stage(), NavMeshBuildSettings{}));
    NavMeshPath path;
    for (auto _ : state) {
        NavMesh::CalculatePath({-28, 0, -28}, {28, 0, 28}, path);
        benchmark::DoNotOptimize(path.corners.size());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_PathAcrossStage)->Unit(benchmark::kMicrosecond);

}  // namespace
