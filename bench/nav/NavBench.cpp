// Navigation costs on a 60 x 60 m stage with 40 buildings: the whole build (buildings as sources,
// or as carving obstacles the way the play scene places them), one obstacle carved, taken out or
// moved (only its tiles are rebuilt), and a path across the stage.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"

using namespace engine;

namespace {

constexpr int kBuildings = 40;

// Where building i stands (2 x 3 x 2 m, on a grid, each turned a little more).
Matrix4x4 BuildingPose(int i) {
    float x = -25.0f + 7.0f * static_cast<float>(i % 8), z = -20.0f + 9.0f * static_cast<float>(i / 8);
    return TRS({x, 1.5f, z}, Quat::Euler(0, 20.0f * static_cast<float>(i), 0), {2, 3, 2});
}

// A 60 x 60 m floor, with the buildings as part of the sources unless `floorOnly`.
NavMeshSources Stage(bool floorOnly = false) {
    NavMeshSources sources;
    sources.AddBox(TRS({0, -0.5f, 0}, Quat::identity(), {60, 1, 60}), NavMeshArea::Walkable);
    if (!floorOnly)
        for (int i = 0; i < kBuildings; ++i) sources.AddBox(BuildingPose(i), NavMeshArea::Walkable);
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
    // A carving obstacle the size of a building, standing at `position` turned by `heading` degrees.
    NavMeshObstacle* Obstacle(Vector3 position, float heading) {
        auto* go = GameObject::Create("Building");
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(Quat::Euler(0, heading, 0));
        auto* obstacle = go->AddComponent<NavMeshObstacle>();
        obstacle->size = {2, 3, 2};
        return obstacle;
    }
};

void BM_BuildStage60x60(benchmark::State& state) {
    NavWorld w;
    NavMeshSources sources = Stage();
    NavMeshDataPtr data;
    for (auto _ : state) {
        data = NavMesh::Build(sources, NavMeshBuildSettings{});
        benchmark::DoNotOptimize(data->polygonCount());
    }
    state.counters["tiles"] = data->tileCount();
    state.counters["polygons"] = data->polygonCount();
}
BENCHMARK(BM_BuildStage60x60)->Unit(benchmark::kMillisecond);

// The play scene's way: the floor is the source and each building carries a carving obstacle.
void BM_BuildStage60x60With40CarvedBuildings(benchmark::State& state) {
    NavWorld w;
    for (int i = 0; i < kBuildings; ++i) {
        Matrix4x4 pose = BuildingPose(i);
        w.Obstacle(Vector3(pose[3]), 20.0f * static_cast<float>(i));
    }
    NavMeshSources sources = Stage(true);
    for (auto _ : state) {
        NavMeshDataPtr data = NavMesh::Build(sources, NavMeshBuildSettings{});
        benchmark::DoNotOptimize(data->polygonCount());
    }
}
BENCHMARK(BM_BuildStage60x60With40CarvedBuildings)->Unit(benchmark::kMillisecond);

// One obstacle switched on (carve) or off (uncarve) on the built stage, where four tiles meet (the
// most an obstacle of that size touches); only the change itself is timed.
void ObstacleToggle(benchmark::State& state, bool carve, float heading) {
    NavWorld w;
    NavMeshDataPtr data = NavMesh::Build(Stage(), NavMeshBuildSettings{});
    NavMesh::AddNavMeshData(data);
    // Tiles are 9.6 m from the floor's corner at -30: x = z = -1.2 is a tile corner.
    NavMeshObstacle* obstacle = w.Obstacle({-1.2f, 1.5f, -1.2f}, heading);
    obstacle->SetEnabled(carve);
    w.nav->RefreshObstacles();
    uint64_t before = data->rebuiltTileCount();
    int64_t changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        obstacle->SetEnabled(!carve);
        w.nav->RefreshObstacles();
        obstacle->SetEnabled(carve);
        state.ResumeTiming();
        w.nav->RefreshObstacles();
        ++changes;
    }
    state.counters["tilesPerChange"] =
        static_cast<double>(data->rebuiltTileCount() - before) / static_cast<double>(2 * changes);
}
void BM_CarveObstacle(benchmark::State& state) {
    ObstacleToggle(state, true, 0);
}
void BM_UncarveObstacle(benchmark::State& state) {
    ObstacleToggle(state, false, 0);
}
void BM_CarveTurnedObstacle(benchmark::State& state) {
    ObstacleToggle(state, true, 30);
}
BENCHMARK(BM_CarveObstacle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UncarveObstacle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarveTurnedObstacle)->Unit(benchmark::kMillisecond);

// One obstacle moved by half a metre back and forth (its old and new tiles are rebuilt).
void BM_MoveObstacle(benchmark::State& state) {
    NavWorld w;
    NavMesh::AddNavMeshData(NavMesh::Build(Stage(), NavMeshBuildSettings{}));
    NavMeshObstacle* obstacle = w.Obstacle({-1.2f, 1.5f, -1.2f}, 0);
    w.nav->RefreshObstacles();
    float offset = 0.5f;
    for (auto _ : state) {
        obstacle->transform()->SetPosition({-1.2f + offset, 1.5f, -1.2f});
        offset = -offset;
        w.nav->RefreshObstacles();
    }
}
BENCHMARK(BM_MoveObstacle)->Unit(benchmark::kMillisecond);

void BM_PathAcrossStage(benchmark::State& state) {
    NavWorld w;
    NavMesh::AddNavMeshData(NavMesh::Build(Stage(), NavMeshBuildSettings{}));
    NavMeshPath path;
    for (auto _ : state) {
        NavMesh::CalculatePath({-28, 0, -28}, {28, 0, 28}, path);
        benchmark::DoNotOptimize(path.corners.size());
    }
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i)
        length += glm::length(path.corners[i] - path.corners[i - 1]);
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["length"] = length;
}
BENCHMARK(BM_PathAcrossStage)->Unit(benchmark::kMicrosecond);

}  // namespace
