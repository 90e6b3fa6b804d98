// Frame cost of a busy scene: 300 meshes of 5,000 triangles with 20 materials, plus 100 sprites,
// at 1280x720 — offscreen on the GL renderer (Mesa llvmpipe here) and on the null renderer (the
// CPU side alone). Set MARVASK_BENCH_SCREENSHOT=file.png to keep a picture of the scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/GLBackend.h"
#include "engine/render/null/NullBackend.h"

namespace {

using namespace engine;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Turns a hue counted in whole turns into a colour. Each channel is a ramp, abs(mod(6h + offset,
// 6) - 3) - 1, cut to 0..1, with offsets 0, 4 and 2 setting the channels a third of a turn apart.
// For h = 0 the ramps give 2, 0 and 0, so pure red; the default saturation then blends in 35%
// white, making (1, 0.35, 0.35). Alpha is 1, and h = 1 wraps round to red again.
Color Hue(float h, float saturation = 0.65f) {
    Vector3 rgb = glm::clamp(glm::abs(glm::mod(h * 6.0f + Vector3(0, 4, 2), 6.0f) - 3.0f) - 1.0f, 0.0f, 1.0f);
    return Color(glm::mix(Vector3(1), rgb, saturation), 1);
}

void BuildScene() {
    SceneManager::CreateScene("Bench");
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0, 16, -30});
    cameraObject->transform()->LookAt(Vector3(0, 0, 4));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::Skybox;
    camera->farClipPlane = 120;
    RenderSettings::skybox = Material::Create("Sky Blend");
    RenderSettings::ambientMode = AmbientMode::Skybox;
    RenderSettings::UpdateEnvironment();

    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({45, 70, 0});
    auto* light = sun->AddComponent<Light>();
    light->shadowDistance = 50;
    // Only the presence of these switches counts, so an empty value also turns them on. The order
    // matters: BENCH_HARD is tested after BENCH_NO_SHADOWS and wins when both are set.
    if (std::getenv("BENCH_NO_SHADOWS")) light->shadows = LightShadows::None;
    if (std::getenv("BENCH_HARD")) light->shadows = LightShadows::Hard;
    if (std::getenv("BENCH_NO_LOD")) RenderSettings::lodPixelsPerTriangle = 0;
    // Read after BENCH_NO_LOD, so a number given here replaces its zero. Text that is not a number
    // parses as 0, the same setting as BENCH_NO_LOD.
    if (const char* lod = std::getenv("BENCH_LOD_PIXELS"))
        RenderSettings::lodPixelsPerTriangle = std::strtof(lod, nullptr);

    // 5,000 triangles each: a 50 x 50 sphere grid or a 50 x 50 torus grid.
    std::shared_ptr<Mesh> shapes[] = {Primitives::Sphere(0.8f, 50, 50),
                                      Primitives::Torus(0.7f, 0.3f, 50, 50)};
    // Both slots get the same box, so the i % 2 choice below still works, but the triangle count
    // is then far below 5,000 per shape.
    if (std::getenv("BENCH_TINY")) shapes[0] = shapes[1] = Primitives::Box();
    std::vector<std::shared_ptr<Material>> materials;
    // Odd materials use Standard and even ones Diffuse. Since 20 is even, shape i and material i %
    // 20 share their parity: spheres are always Diffuse and tori always Standard. Shape 21, for
    // example, is a torus with material 1.
    for (int i = 0; i < 20; ++i)
        materials.push_back(Material::Create(i % 2 ? "Standard" : "Diffuse", Hue(i / 20.0f)));
    auto* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshFilter>()->sharedMesh = Primitives::Plane({60, 60}, 1);
    ground->AddComponent<MeshRenderer>()->sharedMaterials = {
        Material::Create("Diffuse", Color(0.85f, 0.9f, 0.8f, 1))};
    for (int i = 0; i < 300; ++i) {
        // Lays the shapes out in 20 columns and 15 rows, centred on the origin. The last one, i =
        // 299, has x = 19 and z = 14 and lands at (20.9, 0.9, 15.4). The column equals the
        // material index, so each column has one material.
        int x = i % 20, z = i / 20;
        auto* go = GameObject::Create("Shape");
        go->transform()->SetPosition({(x - 9.5f) * 2.2f, 0.9f, (z - 7) * 2.2f});
        go->transform()->SetEulerAngles({i * 7.0f, i * 13.0f, 0});
        go->AddComponent<MeshFilter>()->sharedMesh = shapes[i % 2];
        go->AddComponent<MeshRenderer>()->sharedMaterials = {materials[i % 20]};
    }

    // 100 sprites from one atlas of ten round badges.
    std::vector<SpriteAtlas::Source> sources;
    // Paints a disc of radius 30 around the image centre at 31.5. At least two pixels stay
    // transparent at every edge, so the badge never touches the border of its image.
    for (int k = 0; k < 10; ++k) {
        Image image(64, 64, Colors::clear);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (std::hypot(x - 31.5f, y - 31.5f) < 30) image.SetPixel(x, y, Hue(k / 10.0f, 0.5f));
        sources.push_back({"badge" + std::to_string(k), std::move(image)});
    }
    auto atlas = SpriteAtlas::Pack("Badges", std::move(sources));
    // Four rows of 25: the integer division i / 25 gives the row and i % 25 the column. Sprite 99
    // is column 24 of row 3, at x = 19.2 and y = 10.5.
    for (int i = 0; i < 100; ++i) {
        auto* go = GameObject::Create("Sprite");
        go->transform()->SetPosition({(i % 25 - 12) * 1.6f, 6.0f + (i / 25) * 1.5f, 14});
        auto* sprite = go->AddComponent<SpriteRenderer>();
        // Badges repeat every ten sprites, so the atlas must hold at least the ten sources packed
        // above.
        sprite->sprite = atlas->GetSprites()[i % 10];
    }
}

struct BenchRun {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderSystem> renderer;
    std::string error;

    // When OpenGL cannot be opened, the constructor returns early with renderer null and no scene
    // built, so callers must test renderer before using the run. The null path always creates one.
    explicit BenchRun(bool gl, int samples) {
        Debug::SetEcho(false);
        Screen::SetSize(kWidth, kHeight);
        EngineConfig config;
        config.fixedFrameTime = 1.0f / 60;
        engine = std::make_unique<Engine>(config);
        if (gl) {
            OffscreenGL offscreen = OpenOffscreenGL(kWidth, kHeight, samples, &error);
            if (!offscreen.backend) return;
            window = std::move(offscreen.window);
            renderer = std::make_unique<RenderSystem>(std::move(offscreen.backend));
        } else {
            renderer = std::make_unique<RenderSystem>(std::make_unique<NullBackend>());
        }
        // The engine gets a plain pointer while BenchRun keeps ownership, which is why the
        // destructor must unregister the renderer before freeing it.
        engine->AddSystem(renderer.get());
        BuildScene();
        // Steps one frame here so that first-frame work falls outside the timed loop.
        engine->Step();
    }
    // Unregisters the renderer while both it and the engine still exist, then frees the engine,
    // the renderer and finally the window behind the GL backend. The test covers a run whose
    // OpenGL failed to open.
    ~BenchRun() {
        if (renderer) engine->RemoveSystem(renderer.get());
        engine.reset();
        renderer.reset();
        window.reset();
        Debug::SetEcho(true);
    }
};

// Needs a run with a renderer. The rate counter divides iterations by elapsed time, so 120 frames
// in 2 s show as 60 fps; the other figures are read once, after the loop.
void Report(benchmark::State& state, const BenchRun& run) {
    const RenderStats& stats = run.renderer->stats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = stats.drawCalls;
    state.counters["shadowDraws"] = stats.shadowDrawCalls;
    state.counters["Mtriangles"] = static_cast<double>(stats.triangles) / 1e6;
}

// Turns every shape a little each frame, so nothing drawn (the shadow map included) can be reused.
void Animate(int frame) {
    // Picks the shapes by the name BuildScene gives them, so the two must stay in step. The z turn
    // cycles through 0, 0.5 and 1 with the frame number; frame 4 turns by 0.5.
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
        if (root->name == "Shape") root->transform()->Rotate(Vector3(0, 1.5f, 0.5f * (frame % 3)));
}

// One whole frame of the loop on the GL renderer, waiting for the GPU to finish it.
// Arguments: multisampling, and whether the shapes move (1) or stand still (0).
void BM_OffscreenFrameGL(benchmark::State& state) {
    BenchRun run(true, static_cast<int>(state.range(0)));
    if (!run.renderer) {
        state.SkipWithError(("no offscreen OpenGL: " + run.error).c_str());
        return;
    }
    bool moving = state.range(1) != 0;
    int frame = 0;
    for (auto _ : state) {
        if (moving) Animate(++frame);
        run.engine->Step();
        // GL calls can return before the drawing is done; without this wait the loop would mostly
        // time the submission of commands.
        run.renderer->backend().WaitIdle();
    }
    Report(state, run);
    // Written after the loop, so it costs no measured time. Each run writes to the same path, and
    // the last one leaves its picture.
    if (const char* path = std::getenv("MARVASK_BENCH_SCREENSHOT")) run.renderer->WriteScreenshot(path);
}
// Wall time is used because CPU time would miss the periods spent waiting for the drawing to
// finish.
BENCHMARK(BM_OffscreenFrameGL)
    ->ArgNames({"msaa", "moving"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same frame on the null renderer: gathering, culling, sorting and the shadow fit, no GPU work.
void BM_NullFrameCPU(benchmark::State& state) {
    BenchRun run(false, 1);
    int frame = 0;
    for (auto _ : state) {
        Animate(++frame);
        run.engine->Step();
    }
    Report(state, run);
}
BENCHMARK(BM_NullFrameCPU)->Unit(benchmark::kMicrosecond);

}  // namespace
