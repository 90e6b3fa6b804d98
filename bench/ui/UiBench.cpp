// UI frame cost: layout, pointer hit tests and drawing (canvas meshes handed to the null renderer)
// of a 300-element canvas (buttons with labels in a scrolling grid, panels), per frame, headless.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/null/NullBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using namespace engine::UI;

namespace {

// Measures what the UI costs per frame without a window, using a canvas of 300 objects. Element
// and BuildCanvas make the object tree, and BenchScene owns the engine, UI system and null
// renderer around it. Each benchmark builds its own BenchScene before its timing loop, so
// construction and the first frame stay out of the measured time. The loops then run layout, hit
// tests and drawing together or one at a time, and Report, where used, adds counters once the loop
// is over.
template <class T>
T* Element(const std::string& name, Transform* parent, Vector2 size, Vector2 at = {0, 0}) {
    auto* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = at;
    if constexpr (std::is_same_v<T, RectTransform>)
        return rt;
    else
        return go->AddComponent<T>();
}

// 1 canvas + 1 view + 1 grid + 96 cells x (image, button, label) + 8 panels with 1 child each
// + slider parts = 300 elements.
int BuildCanvas() {
    // The count covers objects, not components: 3 for canvas, view and grid, 192 for cells with
    // labels and 16 for panels with icons make 211, so the last loop adds 89 fillers.
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    int count = 1;
    auto* view = Element<UI::Image>("View", canvas->transform(), {1400, 800});
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    auto* content = Element<RectTransform>("Grid", view->transform(), {0, 0});
    // Anchored along the top edge with the pivot there too, so the grid takes the view's width and
    // grows downwards as the fitter sets its height.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    // With 12 between cells of 160, a 1400 by 800 view has room for 8 whole columns and 4 whole
    // rows. The 96 cells therefore overflow it, which gives the mask and the scroll rect real
    // work.
    grid->cellSize = {160, 160};
    grid->spacing = {12, 12};
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    count += 2;
    for (int i = 0; i < 96; ++i) {
        auto* cell = Element<UI::Image>("Cell", content->transform(), {160, 160});
        cell->gameObject()->AddComponent<Button>();
        auto* label = Element<Text>("Label", cell->transform(), {150, 40});
        // Odd cells get Korean text and even ones Latin, so 48 labels of each script go through
        // text layout and drawing.
        label->text = i % 2 ? "로봇 " + std::to_string(i) : "Robot " + std::to_string(i);
        label->fontSize = 24;
        label->alignment = TextAnchor::MiddleCenter;
        count += 2;
    }
    for (int i = 0; i < 8; ++i) {
        auto* panel = Element<UI::Image>("Panel", canvas->transform(), {200, 80}, {-800.0f + 200 * i, 480});
        Element<UI::Image>("Icon", panel->transform(), {60, 60});
        count += 2;
    }
    while (count < 300) {
        Element<UI::Image>("Filler", canvas->transform(), {10, 10}, {900, -500.0f + count});
        ++count;
    }
    return count;
}

// A headless engine with the UI system drawing through the null renderer, and the canvas.
struct BenchScene {
    // Config() runs as the engine's constructor argument, so the screen is already 1920x1080 when
    // the UI system and renderer are constructed. Members are built in declaration order, which
    // must keep uiRenderer after the ui and render it refers to.
    BenchScene()
        : engine(Config()), ui(engine), render(std::make_unique<NullBackend>()), uiRenderer(ui, render) {
        SceneManager::CreateScene("Bench");
        elements = BuildCanvas();
        ui.ForceUpdateCanvases();
        render.RenderFrame();  // glyphs rasterised once, as in a running game
    }
    ~BenchScene() {
        // Shut down here, while the UI system and renderer members still exist; they are destroyed
        // after this body. The screen size is global, so it is set again for whatever runs next in
        // the process.
        engine.Shutdown();
        Screen::SetSize(1280, 720);
    }
    static EngineConfig Config() {
        Debug::SetEcho(false);
        Screen::SetSize(1920, 1080);
        EngineConfig config;
        config.fixedFrameTime = 1.0f / 60.0f;
        return config;
    }
    void HitTests() {
        // Four points across the 1920-wide screen, at x = 300, 600, 900 and 1200. DoNotOptimize
        // keeps the unused results from being optimised away.
        for (int i = 0; i < 4; ++i) benchmark::DoNotOptimize(ui.RaycastAll({300.0f + 300 * i, 500.0f}));
    }
    void Report(benchmark::State& state) {
        int quads = 0;
        for (const auto& list : ui.drawLists()) quads += list.mesh.quadCount();
        state.counters["elements"] = elements;
        state.counters["quads"] = quads;
        state.counters["drawCalls"] = render.stats().drawCalls;
    }
    Engine engine;
    UiSystem ui;
    RenderSystem render;
    UiRenderer uiRenderer;
    int elements = 0;
};

// The whole UI share of a frame: layout, four pointer hit tests, meshes drawn by the null renderer.
void BM_UiFrame(benchmark::State& state) {
    BenchScene scene;
    for (auto _ : state) {
        scene.ui.OnLayout();
        scene.HitTests();
        scene.render.RenderFrame();
    }
    scene.Report(state);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

void BM_UiLayout(benchmark::State& state) {
    BenchScene scene;
    // Nothing is drawn in this loop, so the draw calls reported below come from the frame rendered
    // in the constructor.
    for (auto _ : state) scene.ui.OnLayout();
    scene.Report(state);
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMicrosecond);

void BM_UiHitTests(benchmark::State& state) {
    BenchScene scene;
    for (auto _ : state) scene.HitTests();
}
BENCHMARK(BM_UiHitTests)->Unit(benchmark::kMicrosecond);

void BM_UiDraw(benchmark::State& state) {
    BenchScene scene;
    for (auto _ : state) scene.render.RenderFrame();
    scene.Report(state);
}
BENCHMARK(BM_UiDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
