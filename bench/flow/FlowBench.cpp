// Loading the common asset group of a generated content set of 500 assets through
// AddressableManager: wall time to completion, frames (and game time at 60 fps), and peak memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/flow/AddressableManager.h"
#include "game/flow/ContentSetup.h"

namespace {

// Writes a content folder with a catalog, then times how long AddressableManager takes to load
// what the catalog lists. Each iteration opens the content in a fresh engine, starts the load and
// steps frames until the completion event sets a flag. Setup, checks and teardown run with the
// timer paused. The memory figure compares the resident size just before the load with the peak
// reached by its end.
constexpr int kAssets = 500;

// A content folder of 500 table-like JSON text assets of about 2 KB, all labelled "Data".
struct GeneratedContent {
    GeneratedContent() {
        auto pattern = (std::filesystem::temp_directory_path() / "marvask-flow-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
        std::filesystem::create_directories(path / "tables");
        std::string catalog = "{\"assets\": [";
        for (int i = 0; i < kAssets; ++i) {
            // The key is both the catalog key and the file name: asset 7 is Data_Generated7 in
            // tables/Data_Generated7.json, a path relative to the content folder.
            std::string key = "Data_Generated" + std::to_string(i);
            std::string rows = "[";
            for (int r = 0; r < 20; ++r) {
                if (r) rows += ",";
                rows += "{\"id\": " + std::to_string(r) + ", \"devName\": \"Robot" + std::to_string(r) +
                        "\", \"prefabName\": \"P_Robot" + std::to_string(r) + "\", \"hasOpen\": 1}";
            }
            rows += "]";
            // The temporary stream closes at the end of the statement, so the file is complete
            // before the next one is begun.
            std::ofstream(path / "tables" / (key + ".json")) << rows;
            catalog += std::string(i ? "," : "") + "{\"key\": \"" + key +
                       "\", \"type\": \"text\", \"labels\": [\"Data\"], \"file\": \"tables/" + key +
                       ".json\"}";
        }
        catalog += "]}";
        std::ofstream(path / "catalog.json") << catalog;
    }
    ~GeneratedContent() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

// Resident set size and its high-water mark, in kilobytes (Linux /proc).
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    // Reached when the file or the field does not exist, as on systems without /proc.
    return 0;
}
// Writing 5 here makes Linux set the high-water mark (VmHWM) back to the current resident size.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_LoadCommonGroup(benchmark::State& state) {
    // Static, so the files are written once and serve all three arguments and every repeated call;
    // they are removed at program exit.
    static GeneratedContent content;
    engine::Debug::SetEcho(false);
    long frames = 0;
    long peakGrowth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::EngineConfig config;
        config.fixedFrameTime = 1.0f / 60.0f;
        config.contentDir = content.path;
        auto engine = std::make_unique<engine::Engine>(config);
        engine::SceneManager::CreateScene("IntroScene");
        auto assets = OpenContent(*engine);
        if (state.range(0) > 0) assets->assetsPerFrame = static_cast<int>(state.range(0));
        auto* manager = engine::GameObject::Create("Managers")->AddComponent<AddressableManager>();
        // Must be the label that GeneratedContent writes into the catalog.
        manager->assetLabelReferences = {{"Data"}};
        bool done = false;
        auto token = AddressableManager::AssetLoadCompletedEvent.Add([&done] { done = true; });
        // Read before the load starts, as the base for the growth; the reset keeps earlier peaks,
        // such as those of previous iterations, out of it.
        long before = StatusKb("VmRSS:");
        ResetPeak();
        state.ResumeTiming();

        manager->LoadAssets();
        frames = 0;
        // The cap ends the loop if the event never comes; the size check below then reports a load
        // that fell short.
        while (!done && frames < 100000) {
            engine->Step();
            ++frames;
        }

        state.PauseTiming();
        peakGrowth = StatusKb("VmHWM:") - before;
        if (manager->LoadAssetss().size() != static_cast<size_t>(kAssets))
            state.SkipWithError("not every asset loaded");
        // The handler refers to this iteration's flag, so it must be removed before the flag goes
        // out of scope.
        AddressableManager::AssetLoadCompletedEvent.Remove(token);
        // Released before the engine it was opened on.
        assets.reset();
        engine.reset();
        state.ResumeTiming();
    }
    // The counters show the last iteration, not an average; 120 frames count as 2,000 ms of game
    // time.
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["game_ms_at_60fps"] = frames * 1000.0 / 60.0;
    state.counters["peak_rss_growth_kb"] = static_cast<double>(peakGrowth);
}
// 0: the rate OpenContent sets; the others override it.
BENCHMARK(BM_LoadCommonGroup)->Arg(0)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
