// Costs of the engine core's hot paths: Update dispatch, routine resumption, Instantiate.
#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/internal/Lifecycle.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Small behaviours that do almost nothing, so that the timings show the cost of the engine around
// them. Ticker counts Update calls, Looper counts resumptions of an endless routine, and Part
// offers three kinds of field to a FieldVisitor. Each benchmark builds its own engine and scene
// with MakeEngine and fills them before the timed loop.
class Ticker : public Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Looper : public Behaviour {
public:
    int resumes = 0;
    // Never finishes: each resumption counts once and suspends again until the next frame.
    Coroutine ILoop() {
        while (true) {
            ++resumes;
            co_await NextFrame{};
        }
    }
};

class Part : public Behaviour {
public:
    float speed = 1;
    Ref<GameObject> target;
    std::vector<int> ids{1, 2, 3};
    void Fields(FieldVisitor& v) override {
        MARVASK_FIELD(v, speed);
        MARVASK_FIELD(v, target);
        MARVASK_FIELD(v, ids);
    }
};

std::unique_ptr<Engine> MakeEngine() {
    Debug::SetEcho(false);
    EngineConfig config;
    config.fixedFrameTime = 1.0f / 60.0f;
    auto e = std::make_unique<Engine>(config);
    SceneManager::CreateScene("Bench");
    return e;
}

// The Update phase over 10,000 behaviours; reported per call.
void BM_UpdateDispatch(benchmark::State& state) {
    auto e = MakeEngine();
    const int count = 10000;
    for (int i = 0; i < count; ++i) GameObject::Create("T")->AddComponent<Ticker>();
    // A whole frame first, so that first-frame work on the new components stays out of the timing.
    e->Step();
    // Runs the one hook instead of Step, which leaves the rest of the frame out.
    for (auto _ : state) e->lifecycle().RunHook(kHookUpdate);
    state.SetItemsProcessed(state.iterations() * count);
    // Calls per second, inverted to seconds per call: 10,000 calls in 20 microseconds give 2e-9,
    // or 2 ns.
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

// One whole frame in which 1,000 routines each resume once.
void BM_ThousandRoutinesPerFrame(benchmark::State& state) {
    auto e = MakeEngine();
    for (int i = 0; i < 1000; ++i) {
        auto* l = GameObject::Create("L")->AddComponent<Looper>();
        l->StartCoroutine(l->ILoop());
    }
    e->Step();
    for (auto _ : state) e->Step();
}
BENCHMARK(BM_ThousandRoutinesPerFrame)->Unit(benchmark::kMicrosecond);

// Instantiate of a 200-object tree with 3 components on each object (destroyed outside timing).
void BM_Instantiate200Objects(benchmark::State& state) {
    auto e = MakeEngine();
    GameObject* root = GameObject::Create("Root");
    root->SetActive(false);
    std::vector<GameObject*> all{root};
    // Four children to a parent: objects 1 to 4 hang under the root, object 5 under object 1.
    for (int i = 1; i < 200; ++i) all.push_back(GameObject::Create("N", all[(i - 1) / 4]->transform()));
    for (GameObject* g : all) {
        // The three parts of an object point at objects 0, 37 and 74, all inside the tree.
        for (int k = 0; k < 3; ++k) g->AddComponent<Part>()->target = all[(k * 37) % all.size()];
    }
    for (auto _ : state) {
        GameObject* clone = Instantiate(root);
        benchmark::DoNotOptimize(clone);
        state.PauseTiming();
        Object::Destroy(clone);
        // No frame runs here to carry out the destroy, so it is done by hand; otherwise clones
        // would pile up between iterations.
        e->lifecycle().ProcessDestroys();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate200Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
