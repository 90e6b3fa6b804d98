// Physics costs: 1,000 rays against 500 colliders, and one fixed step with 300 free debris pieces.
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Random.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace engine;

namespace {

struct World {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> physics;
    World() {
        Debug::SetEcho(false);
        EngineConfig config;
        config.fixedFrameTime = 0.02f;
        engine = std::make_unique<Engine>(config);
        SceneManager::CreateScene("Bench");
        physics = std::make_unique<PhysicsWorld>(*engine);
    }
    ~World() {
        engine.reset();
        physics.reset();
    }
    static BoxCollider* Box(Vector3 at, Vector3 size) {
        auto* go = GameObject::Create("Box");
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
};

// 500 boxes scattered over a 60 x 60 m stage; each iteration casts 1,000 rays into it, unlimited
// (arg 0: across the whole stage from above) or 10 m long at box height (camera-to-robot length).
void BM_Raycast1000Against500(benchmark::State& state) {
    World w;
    uint32_t seed = 7;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) / 4294967296.0f; };
    for (int i = 0; i < 500; ++i) World::Box({next() * 60 - 30, next() * 4, next() * 60 - 30}, Vector3(0.5f + next()));
    w.engine->Step();
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < 1000; ++i)
        rays.push_back({{next() * 60 - 30, 10, -35}, {next() * 0.4f - 0.2f, -0.2f, 1}});
    int hits = 0;
    float length = state.range(0) > 0 ? static_cast<float>(state.range(0)) : Physics::kInfinity;
    if (state.range(0) > 0)
        for (auto& ray : rays) ray.first = {ray.first.x, next() * 4, next() * 50 - 30};
    for (auto _ : state) {
        for (auto& [origin, direction] : rays) {
            RaycastHit hit;
            hits += Physics::Raycast(origin, direction, hit, length);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits/iter"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast1000Against500)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

// 300 debris pieces falling onto and tumbling over a floor; each iteration is one fixed step.
void BM_Step300Debris(benchmark::State& state) {
    World w;
    World::Box({0, -0.5f, 0}, {60, 1, 60});
    uint32_t seed = 3;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) / 4294967296.0f; };
    std::vector<Rigidbody*> pieces;
    for (int i = 0; i < 300; ++i) {
        BoxCollider* piece = World::Box({next() * 6 - 3, 0.5f + next() * 6, next() * 6 - 3}, Vector3(0.3f + next() * 0.3f));
        auto* rb = piece->gameObject()->AddComponent<Rigidbody>();
        rb->AddExplosionForce(15, {0, 0, 0}, 5, 0, ForceMode::VelocityChange);
        pieces.push_back(rb);
    }
    w.engine->Step();
    int frame = 0;
    for (auto _ : state) {
        // Keep the pile lively: every 100 steps the pieces are thrown up again.
        if (++frame % 100 == 0) {
            state.PauseTiming();
            for (Rigidbody* rb : pieces) rb->AddExplosionForce(15, {0, -1, 0}, 10, 0, ForceMode::VelocityChange);
            state.ResumeTiming();
        }
        w.physics->OnFixedStep(0.02f);
        w.physics->OnAfterFixedUpdate(0.02f);
    }
}
BENCHMARK(BM_Step300Debris)->Unit(benchmark::kMicrosecond);

}  // namespace
