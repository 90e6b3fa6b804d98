// Wires the engine's subsystems and the game together for one run of the program: window (or
// headless surface), renderer, input (SDL and scripted), platform services and screenshots.
#include "Bootstrap.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "SoakMeter.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Scenario.h"
#include "engine/input/sdl/SdlInputSource.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GLBackend.h"
#include "engine/render/null/NullBackend.h"
#include "engine/services/Services.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/automation/AutoPlayer.h"
#include "game/ui/ScreenQuality.h"

namespace app {

namespace {
const char* const kBuildScenes[] = {"IntroScene", "SelectScene", "CharacterAssemblyScene", "PlayModeScene"};
}  // namespace

std::vector<std::string> BuildScenes() { return {std::begin(kBuildScenes), std::end(kBuildScenes)}; }

namespace {

// With --bench a frame ends when the GPU has finished it, so its time is the whole frame's cost.
class FinishFrames final : public engine::EngineSystem {
public:
    explicit FinishFrames(engine::RenderSystem*& renderer) : renderer_(renderer) {}
    void OnFrameEnd() override {
        if (renderer_) renderer_->backend().WaitIdle();
    }

private:
    engine::RenderSystem*& renderer_;
};
}  // namespace

std::filesystem::path ResolveContentDir(const std::string& requested) {
    if (!requested.empty()) return requested;
    if (const char* env = std::getenv("MARVASK_CONTENT_DIR"); env && *env) return env;
    return MARVASK_DEFAULT_CONTENT_DIR;
}

// Subsystems owned for the run. Declared so that the renderer goes before the window it draws into.
struct Bootstrap::Parts {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderSystem> renderer;
    // The UI: pointer events at frame start, layout after LateUpdate, canvases drawn over the scene.
    std::unique_ptr<engine::UiSystem> ui;
    std::unique_ptr<engine::UiRenderer> uiRenderer;
    engine::InputSystem input;
    std::unique_ptr<engine::SdlInputSource> sdlInput;
    std::unique_ptr<engine::ScenarioRunner> scenario;
    std::unique_ptr<engine::InputRecorder> recorder;
    std::unique_ptr<engine::InputReplay> replay;
    engine::Ref<AutoPlayer> autoplayer;
    std::unique_ptr<SoakMeter> soakMeter;
    engine::RenderSystem* drawing = nullptr;
    FinishFrames finishFrames{drawing};
    int exitCode = 0;
};

Bootstrap::Bootstrap(engine::Engine& engine, const Options& options)
    : engine_(engine), options_(options), parts_(std::make_unique<Parts>()) {}

Bootstrap::~Bootstrap() {
    engine_.pollInput = nullptr;
    if (parts_->renderer) engine_.RemoveSystem(parts_->renderer.get());
    if (parts_->soakMeter) engine_.RemoveSystem(parts_->soakMeter.get());
    engine_.RemoveSystem(&parts_->finishFrames);
}

bool Bootstrap::Start() {
    Parts& p = *parts_;
    engine::RegisterRenderComponents();
    engine::Platform::SetOffline(options_.offline);
    engine::Screen::SetSize(options_.width, options_.height);
    if (options_.safeArea) {
        auto area = engine::Screen::ParseSafeArea(*options_.safeArea);
        if (!area) {
            engine::Debug::LogError("marvask: --safe-area: expected x,y,w,h with a positive size, got '" +
                                    *options_.safeArea + "'");
            p.exitCode = 2;
            engine_.Quit();
            return true;
        }
        engine::Screen::SetSafeAreaOverride(area);
    }

    // A scenario is read whole before the run: a malformed line stops it with exit code 2.
    std::optional<engine::Scenario> scenario;
    if (!options_.script.empty()) {
        std::string error;
        scenario = engine::Scenario::Load(options_.script, &error);
        if (!scenario) {
            engine::Debug::LogError(error);
            p.exitCode = 2;
            engine_.Quit();
            return true;
        }
    }

    // Pixels are needed for a window, a screenshot, or a scenario that takes screenshots; other
    // headless runs draw through the null renderer (same maths, no GPU work).
    bool scriptShoots = false;
    if (scenario)
        for (const auto& step : scenario->steps) scriptShoots = scriptShoots || step.command == "screenshot";
    const char* forced = std::getenv("MARVASK_RENDERER");
    std::string_view forcedName = forced ? forced : "";
    bool wantPixels =
        !options_.headless || !options_.screenshot.empty() || scriptShoots || forcedName == "gl";
    if (options_.headless && forcedName == "null" && options_.screenshot.empty() && !scriptShoots)
        wantPixels = false;

    if (wantPixels) {
        engine::WindowConfig config;
        config.width = options_.width;
        config.height = options_.height;
        config.fullscreen = options_.fullscreen;
        config.headless = options_.headless;
        std::string error;
        p.window = engine::Window::Open(config, &error);
        std::unique_ptr<engine::GLBackend> backend;
        if (p.window) {
            engine::GLBackendOptions glOptions;
            glOptions.presentToWindow = !options_.headless;
            glOptions.samples = options_.msaa.value_or(glOptions.samples);
            glOptions.automaticSamples = !options_.msaa;
            backend = engine::GLBackend::Create(glOptions, &error);
        }
        if (!backend) {
            engine::Debug::LogError("marvask: no OpenGL 3.3 renderer: " + error);
            return false;
        }
        p.renderer = std::make_unique<engine::RenderSystem>(std::move(backend));
        if (!options_.headless) {
            engine::Window* window = p.window.get();
            p.renderer->present = [window] { window->Swap(); };
            p.sdlInput = std::make_unique<engine::SdlInputSource>(p.input, window->handle());
            p.sdlInput->onQuit = [this] { engine_.Quit(); };
            p.sdlInput->onResize = [window] { window->RefreshSize(); };
            // Leaving and coming back to the window is the app going to the background and returning.
            p.sdlInput->onFocus = [](bool focused) {
                if (engine::Services* services = engine::Services::Current())
                    services->adNetwork().NotifyAppState(focused ? engine::AppState::Foreground
                                                                 : engine::AppState::Background);
            };
        }
    } else {
        p.renderer = std::make_unique<engine::RenderSystem>(std::make_unique<engine::NullBackend>());
    }
    engine_.AddSystem(p.renderer.get());
    // The settings popup's smoothing pick, unless the command line chose for this run.
    if (!options_.msaa) ScreenQuality::ApplyStored();
    if (options_.bench) {
        p.drawing = p.renderer.get();
        engine_.AddSystem(&p.finishFrames);
        engine_.frameStats().Enable();
    }
    p.ui = std::make_unique<engine::UiSystem>(engine_);
    p.uiRenderer = std::make_unique<engine::UiRenderer>(*p.ui, *p.renderer);

    if (scenario) {
        p.scenario = std::make_unique<engine::ScenarioRunner>(std::move(*scenario), p.input, engine_);
        engine::RenderSystem* renderer = p.renderer.get();
        p.scenario->screenshot = [renderer](const std::string& path, auto done) {
            renderer->RequestScreenshot(path, std::move(done));
        };
    }
    engine_.pollInput = [this, &p] {
        if (p.sdlInput) p.sdlInput->Pump();
        if (p.scenario) p.scenario->Advance();
        if (p.replay) p.replay->Advance();
        p.input.BeginFrame(engine::Time::unscaledDeltaTime());
        // A replay ends where the recorded run ended.
        if (p.replay && p.replay->finished()) engine_.Quit();
    };

    engine::SceneManager::SetBuildScenes(BuildScenes());
    engine::SceneManager::LoadScene(0);
    return true;
}

bool Bootstrap::RecordInput(const std::string& file, const engine::InputRecording& header, std::string& error) {
    parts_->recorder = std::make_unique<engine::InputRecorder>(parts_->input, file, header, &error);
    return parts_->recorder->ok();
}

void Bootstrap::Replay(engine::InputRecording recording) {
    // Live input would change the run: a replay listens only to its file (the window still closes).
    if (parts_->sdlInput) parts_->sdlInput->ignoreInput = true;
    parts_->replay = std::make_unique<engine::InputReplay>(parts_->input, std::move(recording));
}

void Bootstrap::Autoplay(std::vector<int> robots, bool again, bool assist) {
    AutoPlayOptions autoplay;
    autoplay.robots = std::move(robots);
    autoplay.again = again;
    autoplay.assist = assist;
    if (again) {
        parts_->soakMeter = std::make_unique<SoakMeter>(engine_.config().dataDir);
        engine_.AddSystem(parts_->soakMeter.get());
    }
    parts_->autoplayer = AutoPlayer::Begin(parts_->input, std::move(autoplay));
}

int Bootstrap::Finish() {
    Parts& p = *parts_;
    int code = p.exitCode;
    if (p.scenario && p.scenario->failed()) code = p.scenario->exitCode();
    if (options_.autoplay && code == 0) {
        if (options_.soak && p.autoplayer && !p.autoplayer->finished()) {
            code = 0;  // a soak plays until the run ends
        } else if (!p.autoplayer || !p.autoplayer->finished()) {
            // The run ended (window closed, --frames or --seconds) before the road was played.
            code = AutoPlayer::kStuckExitCode;
            std::printf("autoplay: stopped: the run ended before the road was played\n");
        } else {
            code = p.autoplayer->exitCode();
        }
    }
    if (!options_.screenshot.empty() && p.renderer && code != 2) {
        std::string error;
        if (!p.renderer->WriteScreenshot(options_.screenshot, &error)) {
            engine::Debug::LogError("marvask: screenshot " + options_.screenshot + ": " + error);
            if (code == 0) code = 1;
        }
    }
    if (options_.bench && !engine_.frameStats().scenes().empty()) {
        const engine::RenderStats& stats = p.renderer->stats();
        std::string renderer = p.renderer->backend().name();
        if (auto* gl = dynamic_cast<engine::GLBackend*>(&p.renderer->backend()))
            renderer += " (" + gl->rendererName() + ", " + std::to_string(gl->screenSamples()) + "x multisampling)";
        std::printf("bench: renderer %s  last frame: draws %d  triangles %lld\n", renderer.c_str(), stats.drawCalls,
                    static_cast<long long>(stats.triangles));
        std::printf("%s", engine_.frameStats().Table().c_str());
    }
    return code;
}

}  // namespace app
