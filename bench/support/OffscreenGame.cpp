// The offscreen game of the scene benchmarks.
#include "OffscreenGame.h"

#include <unistd.h>

#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/loc/Localization.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/gl/GLBackend.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/flow/ContentSetup.h"
#include "game/flow/IntroController.h"
#include "game/flow/ScreenFaderManager.h"
#include "game/registration/GameRegistration.h"

namespace bench {

namespace fs = std::filesystem;

// Builds the whole game and walks from the intro to the hub. If OpenGL cannot be opened it stops
// halfway, with error_ filled in and the renderer, services and UI still null, so callers must
// check for success before going on. The systems refer to the engine, and uiRenderer to both ui
// and renderer, which fixes the order of creation.
OffscreenGame::OffscreenGame(const std::string& name) {
    // The final 0 keeps a driver already set in the environment. This has to come before the
    // window is opened.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Debug::SetEcho(false);
    engine::Screen::SetSize(kWidth, kHeight);
    // The process id keeps benchmarks running at the same time apart. The folder is emptied first,
    // so preferences left by an earlier run cannot change this one.
    dataDir = fs::temp_directory_path() / ("marvask-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    engine::EngineConfig config;
    config.headless = true;
    config.fixedFrameTime = kFrame;
    config.contentDir = fs::path(MARVASK_SOURCE_DIR) / "content";
    config.dataDir = dataDir;
    engine = std::make_unique<engine::Engine>(config);
    prefs = std::make_unique<engine::PrefsStore>(dataDir / "prefs.sqlite");
    // PlayerPrefs gets a plain pointer; the store stays owned here and must be detached before it
    // is freed.
    engine::PlayerPrefs::Use(prefs.get());
    audio = std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioDevice>());
    engine->AddSystem(audio.get());
    engine::OffscreenGL gl = engine::OpenOffscreenGL(kWidth, kHeight, engine::GLBackendOptions{}.samples, &error_);
    if (!gl.backend) return;
    window = std::move(gl.window);
    renderer = std::make_unique<engine::RenderSystem>(std::move(gl.backend));
    engine->AddSystem(renderer.get());
    services = std::make_unique<engine::Services>(*engine, engine::ServicesConfig{});
    physics = std::make_unique<engine::PhysicsWorld>(*engine);
    nav = std::make_unique<engine::NavMeshSystem>(*engine);
    ui = std::make_unique<engine::UiSystem>(*engine);
    ui->UseInputPointers();
    uiRenderer = std::make_unique<engine::UiRenderer>(*ui, *renderer);
    // The callback holds this, so the object must stay at its address while the engine can call
    // it.
    engine->pollInput = [this] { input.BeginFrame(kFrame); };
    RegisterGameComponents();
    LoadContentTerms(config.contentDir);
    engine::Localization::SetCurrentLanguage("English");
    engine::SceneManager::SetBuildScenes({"IntroScene", "SelectScene", "CharacterAssemblyScene", "PlayModeScene"});
    assets = OpenContent(*engine);
    engine::SceneManager::LoadScene("IntroScene");
    Step();
    // Without an intro controller nothing is clicked, and the wait below decides whether the hub
    // counts as opened.
    if (auto* intro = engine::GameObject::FindObjectOfType<IntroController>()) intro->ClickStart();
    if (!StepUntil([] { return ActiveScene() == "SelectScene"; }, 1200)) error_ = "the hub did not open";
}

// Takes things down from user to used: uiRenderer before ui and renderer, the systems before the
// engine, the store only after PlayerPrefs has let go of it. The tests allow for a constructor
// that stopped early.
OffscreenGame::~OffscreenGame() {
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
    // Comes after the store is released, because its database file lies in this folder.
    fs::remove_all(dataDir);
    engine::Debug::SetEcho(true);
}

std::string OffscreenGame::ActiveScene() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    // With no active scene the name is empty, so comparing it with a scene name is simply false.
    return s ? s->name() : std::string();
}

void OffscreenGame::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine->Step();
}

void OffscreenGame::CloseAds() {
    // The limit of 1200 steps keeps an ad that will not close from hanging the benchmark. It needs
    // services, so it may run only after a complete construction.
    for (int i = 0; i < 1200 && services->adNetwork().isShowingFullScreenAd(); ++i) {
        services->desktopAdNetwork().PressClose();
        Step();
    }
}

// Follows the hub's route into the assembly scene. True means the route was walked; whether the
// scene is ready is for the caller to confirm, as PlayRun does through AssemblyController.
bool OffscreenGame::OpenAssembly(int characterId, int settleFrames) {
    AddressablesSelectLoadData* loader = AddressablesSelectLoadData::Instance.get();
    if (!DataManager::Instance || !loader) return false;
    CharacterData row = DataManager::Instance->GetCharacterDataById(characterId);
    // A row with a different id ends the attempt before the current selection is touched.
    if (row.id != characterId) return false;
    Statics::Select(row);
    bool loaded = false;
    // Subscribed before LoadAssets, so a load that completes within that call is still noticed.
    // The handler refers to a local variable and therefore has to be removed before this method
    // returns.
    auto token = AddressablesSelectLoadData::AssetLoadCompletedEvent.Add([&loaded] { loaded = true; });
    loader->SelectLabeling(row);
    loader->LoadAssets();
    StepUntil([&loaded] { return loaded; }, 600);
    AddressablesSelectLoadData::AssetLoadCompletedEvent.Remove(token);
    Pellix::Manager::ScreenFaderManager::DirectFadeOut(Pellix::Manager::FadeType::Loading, 1.0f);
    engine::SceneManager::LoadScene("CharacterAssemblyScene");
    Step(settleFrames);
    CloseAds();
    return true;
}

void OffscreenGame::TimedFrame() {
    engine->Step();
    renderer->backend().WaitIdle();
}

void OffscreenGame::Report(benchmark::State& state) {
    const engine::RenderStats& stats = renderer->stats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = stats.drawCalls;
    state.counters["Mtriangles"] = static_cast<double>(stats.triangles) / 1e6;
    // Runs after the timed loop; a later benchmark in the same process overwrites the picture.
    if (const char* path = std::getenv("MARVASK_BENCH_SCREENSHOT")) renderer->WriteScreenshot(path);
}

}  // namespace bench
