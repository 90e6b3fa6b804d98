// Frame time of the select hub with its eight robots, offscreen at 1280x720 on the GL renderer
// (Mesa llvmpipe here): the hub as it runs (one live showcase, the selected robot animating), the
// hub with no live showcase (the canvas alone), and every showcase camera drawing each frame.
// Set MARVASK_BENCH_SCREENSHOT=file.png to keep a picture of the last frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/loc/Localization.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GLBackend.h"
#include "engine/services/Services.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/ContentSetup.h"
#include "game/flow/IntroController.h"
#include "game/registration/GameRegistration.h"
#include "game/select/SelectCharacerImageConverter.h"
#include "game/select/SelectCharacterController.h"
#include "game/select/SelectCharacterConverter.h"
#include "game/select/SelectController.h"
#include "game/world/SelectMapConverter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

enum class Showcases { Live = 0, None = 1, All = 2 };

struct HubRun {
    fs::path dataDir;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::PrefsStore> prefs;
    std::unique_ptr<engine::AudioSystem> audio;
    std::unique_ptr<engine::RenderSystem> renderer;
    std::unique_ptr<engine::Services> services;
    std::unique_ptr<engine::UiSystem> ui;
    std::unique_ptr<engine::UiRenderer> uiRenderer;
    std::unique_ptr<engine::AssetSystem> assets;
    std::string error;

    HubRun() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Debug::SetEcho(false);
        engine::Screen::SetSize(kWidth, kHeight);
        dataDir = fs::temp_directory_path() / "marvask-bench-select";
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        engine::EngineConfig config;
        config.headless = true;
        config.fixedFrameTime = 1.0f / 60;
        config.contentDir = fs::path(MARVASK_SOURCE_DIR) / "content";
        config.dataDir = dataDir;
        engine = std::make_unique<engine::Engine>(config);
        prefs = std::make_unique<engine::PrefsStore>(dataDir / "prefs.sqlite");
        engine::PlayerPrefs::Use(prefs.get());
        audio = std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioDevice>());
        engine->AddSystem(audio.get());
        engine::WindowConfig wc;
        wc.width = kWidth;
        wc.height = kHeight;
        wc.headless = true;
        window = engine::Window::Open(wc, &error);
        if (!window) return;
        engine::GLBackendOptions options;
        options.presentToWindow = false;
        auto backend = engine::GLBackend::Create(options, &error);
        if (!backend) return;
        renderer = std::make_unique<engine::RenderSystem>(std::move(backend));
        engine->AddSystem(renderer.get());
        services = std::make_unique<engine::Services>(*engine, engine::ServicesConfig{});
        ui = std::make_unique<engine::UiSystem>(*engine);
        uiRenderer = std::make_unique<engine::UiRenderer>(*ui, *renderer);
        RegisterGameComponents();
        engine::Localization::LoadFile((config.contentDir / "loc" / "Terms.json").string());
        for (const auto& entry : fs::directory_iterator(config.contentDir))
            if (fs::exists(entry.path() / "loc" / "Terms.json"))
                engine::Localization::LoadFile((entry.path() / "loc" / "Terms.json").string());
        engine::Localization::SetCurrentLanguage("English");
        engine::SceneManager::SetBuildScenes({"IntroScene", "SelectScene", "CharacterAssemblyScene", "PlayModeScene"});
        assets = OpenContent(*engine);
        engine::SceneManager::LoadScene("IntroScene");
        engine->Step();
        if (auto* intro = engine::GameObject::FindObjectOfType<IntroController>()) intro->ClickStart();
        for (int i = 0; i < 1200 && !ready(); ++i) engine->Step();
        for (int i = 0; i < 180; ++i) engine->Step();  // fade-in over, the scale routines done
        if (!ready()) error = "the hub did not open";
    }
    bool ready() const {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s && s->name() == "SelectScene" && SelectController::Instance != nullptr;
    }
    ~HubRun() {
        if (engine) engine->Shutdown();
        uiRenderer.reset();
        ui.reset();
        services.reset();
        assets.reset();
        if (renderer) engine->RemoveSystem(renderer.get());
        if (audio) engine->RemoveSystem(audio.get());
        engine.reset();
        renderer.reset();
        audio.reset();
        engine::PlayerPrefs::Use(nullptr);
        prefs.reset();
        window.reset();
        fs::remove_all(dataDir);
        engine::Debug::SetEcho(true);
    }

    // Overrides the cells' own choice of live showcases.
    void Use(Showcases showcases) {
        if (showcases == Showcases::Live) return;
        for (const auto& cell : SelectCharacterController::Instance->selectCharacerImageConverters) {
            if (!cell) continue;
            cell->SetEnabled(false);
            bool on = showcases == Showcases::All;
            for (engine::GameObject* g : std::initializer_list<engine::GameObject*>{
                     cell->cam ? cell->cam->gameObject() : nullptr,
                                          cell->selectCharacterConverter ? cell->selectCharacterConverter->gameObject() : nullptr,
                                          cell->selectMapConverter ? cell->selectMapConverter->gameObject() : nullptr})
                if (g) g->SetActive(on);
        }
    }
};

// One whole hub frame, waiting for the GPU to finish it. Argument: which showcases draw.
void BM_HubFrameGL(benchmark::State& state) {
    HubRun run;
    if (!run.renderer || !run.ready()) {
        state.SkipWithError(("no hub offscreen: " + run.error).c_str());
        return;
    }
    run.Use(static_cast<Showcases>(state.range(0)));
    run.engine->Step();
    for (auto _ : state) {
        run.engine->Step();
        run.renderer->backend().WaitIdle();
    }
    const engine::RenderStats& stats = run.renderer->stats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = stats.drawCalls;
    state.counters["Mtriangles"] = static_cast<double>(stats.triangles) / 1e6;
    if (const char* path = std::getenv("MARVASK_BENCH_SCREENSHOT")) run.renderer->WriteScreenshot(path);
}
BENCHMARK(BM_HubFrameGL)
    ->ArgNames({"showcases"})
    ->Arg(static_cast<int>(Showcases::Live))
    ->Arg(static_cast<int>(Showcases::None))
    ->Arg(static_cast<int>(Showcases::All))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
