// Frame time of the assembly scene while a part is dragged, offscreen at 1280x720 on the GL renderer
// (Mesa llvmpipe here): the first stage of robot 1 with its tray, a part held over the robot with
// its slot pulsing, the finger wandering a little every frame. Also the idle stage for comparison.
// Set MARVASK_BENCH_SCREENSHOT=file.png to keep a picture of the last frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/loc/Localization.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GLBackend.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/assembly/AssemblyPartSpawner.h"
#include "game/assembly/AssemblyRay.h"
#include "game/assembly/CharacterDragDrop.h"
#include "game/assembly/CharacterPuzzleManager.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/flow/ContentSetup.h"
#include "game/flow/IntroController.h"
#include "game/flow/ScreenFaderManager.h"
#include "game/registration/GameRegistration.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60;

struct AssemblyRun {
    fs::path dataDir;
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
    std::string error;

    AssemblyRun() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::Debug::SetEcho(false);
        engine::Screen::SetSize(kWidth, kHeight);
        dataDir = fs::temp_directory_path() / "marvask-bench-assembly";
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        engine::EngineConfig config;
        config.headless = true;
        config.fixedFrameTime = kFrame;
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
        engine::ServicesConfig noAds;
        services = std::make_unique<engine::Services>(*engine, noAds);
        physics = std::make_unique<engine::PhysicsWorld>(*engine);
        nav = std::make_unique<engine::NavMeshSystem>(*engine);
        ui = std::make_unique<engine::UiSystem>(*engine);
        ui->UseInputPointers();
        uiRenderer = std::make_unique<engine::UiRenderer>(*ui, *renderer);
        engine->pollInput = [this] { input.BeginFrame(kFrame); };
        RegisterGameComponents();
        engine::Localization::LoadFile((config.contentDir / "loc" / "Terms.json").string());
        engine::Localization::SetCurrentLanguage("English");
        engine::SceneManager::SetBuildScenes({"IntroScene", "SelectScene", "CharacterAssemblyScene", "PlayModeScene"});
        assets = OpenContent(*engine);
        engine::SceneManager::LoadScene("IntroScene");
        engine->Step();
        if (auto* intro = engine::GameObject::FindObjectOfType<IntroController>()) intro->ClickStart();
        for (int i = 0; i < 1200 && ActiveScene() != "SelectScene"; ++i) engine->Step();
        if (!EnterAssembly(1)) error = "the assembly scene did not open";
    }
    static std::string ActiveScene() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : std::string();
    }
    bool EnterAssembly(int id) {
        if (!DataManager::Instance || !AddressablesSelectLoadData::Instance) return false;
        CharacterData row = DataManager::Instance->GetCharacterDataById(id);
        Statics::CharacterId = row.id;
        Statics::CharacterModeId = row.modeNum;
        Statics::Type = row.type;
        Statics::PlayThemeId = row.mapId;
        bool loaded = false;
        auto token = AddressablesSelectLoadData::AssetLoadCompletedEvent.Add([&loaded] { loaded = true; });
        AddressablesSelectLoadData::Instance->SelectLabeling(row);
        AddressablesSelectLoadData::Instance->LoadAssets();
        for (int i = 0; i < 600 && !loaded; ++i) engine->Step();
        AddressablesSelectLoadData::AssetLoadCompletedEvent.Remove(token);
        Pellix::Manager::ScreenFaderManager::DirectFadeOut(Pellix::Manager::FadeType::Loading, 1.0f);
        engine::SceneManager::LoadScene("CharacterAssemblyScene");
        // The fade-in, the glide to the stage and the turn.
        for (int i = 0; i < 240; ++i) engine->Step();
        // Any scene-change ad is closed the way a child would.
        for (int i = 0; i < 1200 && services->adNetwork().isShowingFullScreenAd(); ++i) {
            services->desktopAdNetwork().PressClose();
            engine->Step();
        }
        return CharacterPuzzleManager::Instance != nullptr && CharacterPuzzleManager::Instance->CheckFadeEnd();
    }
    // Presses the stage's second cell and carries its part over its slot.
    bool StartDrag() {
        AssemblyPartSpawner* spawner = CharacterPuzzleManager::Instance->assemblyPartSpawner.get();
        if (!spawner || spawner->CharacterPieceIMGChildObjects().size() < 2) return false;
        ui->ForceUpdateCanvases();
        engine::GameObject* cell = spawner->CharacterPieceIMGChildObjects()[1].get();
        engine::GameObject* slot = spawner->CharacterClonePartChildObjects()[1].get();
        engine::Vector2 from(engine::RectTransform::Of(cell)->worldBounds().center);
        engine::Vector3 s = AssemblyCamera()->WorldToScreenPoint(slot->transform()->position());
        target = {s.x, s.y - 100.0f};
        finger.Press(from);
        engine->Step();
        for (int i = 1; i <= 20; ++i) {
            finger.Move(from + (target - from) * (static_cast<float>(i) / 20.0f));
            engine->Step();
        }
        return CharacterPuzzleManager::Instance->characterDragDrop->SelectedObject() != nullptr;
    }
    engine::Vector2 target{0};

    ~AssemblyRun() {
        if (engine) engine->Shutdown();
        uiRenderer.reset();
        ui.reset();
        nav.reset();
        physics.reset();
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
};

// One whole assembly frame, waiting for the GPU to finish it. Argument 1: a part is dragged.
void BM_AssemblyFrameGL(benchmark::State& state) {
    AssemblyRun run;
    if (!run.renderer || !run.error.empty()) {
        state.SkipWithError(("no assembly scene offscreen: " + run.error).c_str());
        return;
    }
    const bool drag = state.range(0) != 0;
    if (drag && !run.StartDrag()) {
        state.SkipWithError("the drag did not pick up a part");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        if (drag) {
            float t = static_cast<float>(frame++) * kFrame;
            run.finger.Move(run.target + engine::Vector2(30.0f * std::sin(t * 3.0f), 20.0f * std::cos(t * 2.0f)));
        }
        run.engine->Step();
        run.renderer->backend().WaitIdle();
    }
    const engine::RenderStats& stats = run.renderer->stats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = stats.drawCalls;
    state.counters["Mtriangles"] = static_cast<double>(stats.triangles) / 1e6;
    if (const char* path = std::getenv("MARVASK_BENCH_SCREENSHOT")) run.renderer->WriteScreenshot(path);
}
BENCHMARK(BM_AssemblyFrameGL)->ArgNames({"drag"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
