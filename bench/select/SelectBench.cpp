// Frame time of the select hub with its eight robots, offscreen at 1280x720 on the GL renderer
// (Mesa llvmpipe here): the hub as it runs (one live showcase, the selected robot animating), the
// hub with no live showcase (the canvas alone), and every showcase camera drawing each frame.
// Set MARVASK_BENCH_SCREENSHOT=file.png to keep a picture of the last frame.
#include <benchmark/benchmark.h>

#include <initializer_list>

#include "OffscreenGame.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/select/SelectCharacerImageConverter.h"
#include "game/select/SelectCharacterController.h"
#include "game/select/SelectCharacterConverter.h"
#include "game/select/SelectController.h"
#include "game/world/SelectMapConverter.h"

namespace {

enum class Showcases { Live = 0, None = 1, All = 2 };

struct HubRun : bench::OffscreenGame {
    HubRun() : OffscreenGame("select") {
        Step(180);  // fade-in over, the scale routines done
        if (error().empty() && SelectController::Instance == nullptr) Fail("the hub has no controller");
    }

    // Overrides the cells' own choice of live showcases.
    void Use(Showcases showcases) {
        if (showcases == Showcases::Live) return;
        for (const auto& cell : SelectCharacterController::Instance->selectCharacerImageConverters) {
            if (!cell) continue;
            cell->SetEnabled(false);
            bool on = showcases == Showcases::All;
            std::initializer_list<engine::GameObject*> showcase = {
                cell->cam ? cell->cam->gameObject() : nullptr,
                cell->selectCharacterConverter ? cell->selectCharacterConverter->gameObject() : nullptr,
                cell->selectMapConverter ? cell->selectMapConverter->gameObject() : nullptr};
            for (engine::GameObject* g : showcase)
                if (g) g->SetActive(on);
        }
    }
};

// One whole hub frame, waiting for the GPU to finish it. Argument: which showcases draw.
void BM_HubFrameGL(benchmark::State& state) {
    HubRun run;
    if (!run.ok()) {
        state.SkipWithError(("no hub offscreen: " + run.error()).c_str());
        return;
    }
    run.Use(static_cast<Showcases>(state.range(0)));
    run.Step();
    for (auto _ : state) run.TimedFrame();
    run.Report(state);
}
BENCHMARK(BM_HubFrameGL)
    ->ArgNames({"showcases"})
    ->Arg(static_cast<int>(Showcases::Live))
    ->Arg(static_cast<int>(Showcases::None))
    ->Arg(static_cast<int>(Showcases::All))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
