// The play scene's cost on the shipped content, reached by the real road (the hub, the robot's
// assembly scene, its play button), at 1280x720 with 1/60 s frames:
// - BM_PlaySceneLogic: one frame of game logic without drawing (every behaviour, physics,
//   navigation, marks, cameras, UI layout) while the robot stands, walks to a marked obstacle, or
//   acts in the close-up;
// - BM_PlaySceneFrameGL: one whole frame drawn offscreen by OpenGL (Mesa llvmpipe here);
// - BM_PlaySceneLoad: wall time from the assembly's play button to the first interactive frame
//   (the robot on its stage, bound to the controls), with the game time it took.
// Set MARVASK_BENCH_SCREENSHOT=file.png to keep a picture of the last drawn frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "OffscreenGame.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/assembly/AssemblyController.h"
#include "game/data/DataManager.h"
#include "game/flow/ScreenFaderManager.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/PlayerInputs.h"
#include "game/playmode/UICanvasPlayerInputs.h"
#include "game/playmode/playCameraController.h"
#include "game/rewards/Mark.h"
#include "game/rewards/MarkController.h"

namespace {

enum class Doing { Standing = 0, Approaching = 1, Acting = 2 };

struct PlayRun : bench::OffscreenGame {
    static constexpr int kRobot = 1;

    // The road is stepped without drawing; Draw(true) puts the renderer back for timed frames.
    PlayRun() : OffscreenGame("playscene") {
        if (!renderer) return;
        Draw(false);
        if (error().empty() && !EnterAssembly()) Fail("the assembly scene did not open");
    }
    ~PlayRun() { Draw(true); }
    void Draw(bool on) {
        if (on == drawing || !renderer) return;
        if (on)
            engine->AddSystem(renderer.get());
        else
            engine->RemoveSystem(renderer.get());
        drawing = on;
    }
    bool EnterAssembly() {
        if (!OpenAssembly(kRobot, 60)) return false;
        row = DataManager::Instance->GetCharacterDataById(kRobot);
        return AssemblyController::Instance != nullptr;
    }
    // The robot stands on its stage and its controls drive it.
    static bool Interactive() {
        PlayModeManager* manager = PlayModeManager::Instance.get();
        engine::GameObject* robot = manager ? manager->character.get() : nullptr;
        engine::GameObject* canvas = engine::GameObject::Find("InputsCanvas");
        auto* controls = canvas ? canvas->GetComponent<UICanvasPlayerInputs>() : nullptr;
        return robot && controls && controls->playerInputs.get() == robot->GetComponent<PlayerInputs>();
    }
    // The play button; true once the first interactive frame has been stepped.
    bool Play() {
        AssemblyController::Instance->ClickStart(row);
        return StepUntil([] { return Interactive(); }, 1200);
    }
    // The fade-in and the scene-change ad over, the camera at rest.
    bool Settle() {
        StepUntil([] { return !LoadingShown(); }, 600);
        Step(30);
        CloseAds();
        Step(90);
        return Interactive();
    }
    static bool LoadingShown() {
        auto* fader = Pellix::Manager::ScreenFaderManager::Instance.get();
        return fader && fader->loadingCanvasGroup && fader->loadingCanvasGroup->gameObject()->activeInHierarchy();
    }
    // Taps the farthest shown mark, so the walk is long.
    bool SendToFarMark() {
        Mark* far = nullptr;
        float farthest = -1.0f;
        engine::Vector3 at = PlayModeManager::Instance->character->transform()->position();
        for (const auto& m : MarkController::Instance->marks) {
            if (!m || !m->root->activeInHierarchy()) continue;
            float d = glm::distance(m->Markable()->Transform()->position(), at);
            if (d > farthest) {
                farthest = d;
                far = m.get();
            }
        }
        if (!far) return false;
        ui->ForceUpdateCanvases();
        engine::Vector2 point(engine::RectTransform::Of(far->markButton->gameObject())->worldBounds().center);
        finger.Press(point);
        Step();
        finger.Release();
        Step();
        return PlayModeManager::Instance->character->GetComponent<PlayerInputs>()->states == States::AutoMove;
    }
    static bool InCloseUp() {
        playCameraController* cameras = playCameraController::Instance.get();
        return cameras && cameras->vCam && cameras->vCam->priority == playCameraController::kCloseUpPriority &&
               PlayModeManager::Instance->character->GetComponent<PlayerInputs>()->states == States::Action;
    }
    // Brings the stage to `doing`; false when it cannot get there.
    bool Prepare(Doing doing) {
        if (!Play() || !Settle()) return false;
        if (doing == Doing::Standing) return true;
        if (!SendToFarMark()) return false;
        if (doing == Doing::Approaching) return true;
        return StepUntil([] { return InCloseUp(); }, 1800);
    }
    CharacterData row;
    bool drawing = true;
};

// Game logic only: nothing is drawn.
void BM_PlaySceneLogic(benchmark::State& state) {
    PlayRun run;
    const Doing doing = static_cast<Doing>(state.range(0));
    if (!run.ok() || !run.Prepare(doing)) {
        state.SkipWithError(("the play scene did not get there: " + run.error()).c_str());
        return;
    }
    for (auto _ : state) run.Step();
}
BENCHMARK(BM_PlaySceneLogic)
    ->ArgNames({"doing"})
    ->Arg(static_cast<int>(Doing::Standing))
    ->Arg(static_cast<int>(Doing::Approaching))
    ->Arg(static_cast<int>(Doing::Acting))
    ->Iterations(90)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One whole frame drawn offscreen, waiting for the GPU to finish it.
void BM_PlaySceneFrameGL(benchmark::State& state) {
    PlayRun run;
    if (!run.ok() || !run.Prepare(Doing::Standing)) {
        state.SkipWithError(("the play scene did not open: " + run.error()).c_str());
        return;
    }
    run.Draw(true);
    for (auto _ : state) run.TimedFrame();
    run.Report(state);
}
BENCHMARK(BM_PlaySceneFrameGL)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the play button to the first interactive frame, timed by the wall clock per load.
void BM_PlaySceneLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<PlayRun>();
        if (!run->ok()) {
            state.SkipWithError(("no assembly scene: " + run->error()).c_str());
            return;
        }
        double gameStart = engine::Time::timeAsDouble();
        state.ResumeTiming();
        bool played = run->Play();
        state.PauseTiming();
        if (!played) {
            state.SkipWithError("the play scene never became interactive");
            return;
        }
        state.counters["gameSeconds"] = engine::Time::timeAsDouble() - gameStart;
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlaySceneLoad)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
