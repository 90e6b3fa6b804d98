// Frame time of the assembly scene while a part is dragged, offscreen at 1280x720 on the GL renderer
// (Mesa llvmpipe here): the first stage of robot 1 with its tray, a part held over the robot with
// its slot pulsing, the finger wandering a little every frame. Also the idle stage for comparison.
// Set MARVASK_BENCH_SCREENSHOT=file.png to keep a picture of the last frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "OffscreenGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/assembly/AssemblyPartSpawner.h"
#include "game/assembly/AssemblyRay.h"
#include "game/assembly/CharacterDragDrop.h"
#include "game/assembly/CharacterPuzzleManager.h"

namespace {

constexpr float kFrame = bench::OffscreenGame::kFrame;

struct AssemblyRun : bench::OffscreenGame {
    AssemblyRun() : OffscreenGame("assembly") {
        if (error().empty() && !EnterAssembly(1)) Fail("the assembly scene did not open");
    }
    bool EnterAssembly(int id) {
        // The fade-in, the glide to the stage and the turn.
        return OpenAssembly(id, 240) && CharacterPuzzleManager::Instance != nullptr &&
               CharacterPuzzleManager::Instance->CheckFadeEnd();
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
        Step();
        for (int i = 1; i <= 20; ++i) {
            finger.Move(from + (target - from) * (static_cast<float>(i) / 20.0f));
            Step();
        }
        return CharacterPuzzleManager::Instance->characterDragDrop->SelectedObject() != nullptr;
    }
    engine::Vector2 target{0};
};

// One whole assembly frame, waiting for the GPU to finish it. Argument 1: a part is dragged.
void BM_AssemblyFrameGL(benchmark::State& state) {
    AssemblyRun run;
    if (!run.ok()) {
        state.SkipWithError(("no assembly scene offscreen: " + run.error()).c_str());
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
        run.TimedFrame();
    }
    run.Report(state);
}
BENCHMARK(BM_AssemblyFrameGL)->ArgNames({"drag"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
