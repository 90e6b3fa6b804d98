// Offscreen pictures of the assembly scene at 1280 x 720, written to
// <build>/test-output/assembly/: stage 1 with the tray, a part dragged over the pulsing slot, the
// finished robot with confetti, and the clear popup. Each picture is checked where it matters.
#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GLBackend.h"
#include "engine/ui/UiRenderer.h"
#include "tests/e2e/assembly/AssemblyRunSupport.h"

namespace assemblyrun {
namespace {

class AssemblyPictures : public AssemblyRun {
protected:
    void SetUp() override {
        AssemblyRun::SetUp();
        std::string error;
        engine::OffscreenGL gl = engine::OpenOffscreenGL(1280, 720, engine::GLBackendOptions{}.samples, &error);
        if (!gl.backend) {
            skipReason = "no offscreen OpenGL 3.3 context: " + error;
            return;
        }
        window = std::move(gl.window);
        renderer = std::make_unique<engine::RenderSystem>(std::move(gl.backend));
        engine().AddSystem(renderer.get());
        uiRenderer = std::make_unique<engine::UiRenderer>(*ui, *renderer);
    }
    void TearDown() override {
        engine_->Shutdown();
        uiRenderer.reset();
        if (renderer) engine().RemoveSystem(renderer.get());
        AssemblyRun::TearDown();
        renderer.reset();
        window.reset();
    }
    // The next frame, written to the output folder.
    std::optional<engine::Image> Picture(const std::string& name) {
        Step();
        auto image = renderer->CaptureScreen();
        if (!image) return image;
        std::filesystem::path dir = std::filesystem::path(MARVASK_BINARY_DIR) / "test-output" / "assembly";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(image->WritePNG((dir / name).string())) << name;
        return image;
    }
    // The share of sampled pixels in a screen rectangle that satisfy `test`.
    template <class Test>
    static float Share(const engine::Image& image, engine::Rect area, Test test) {
        int hits = 0, all = 0;
        for (float y = area.y; y < area.yMax(); y += 4) {
            for (float x = area.x; x < area.xMax(); x += 4) {
                ++all;
                hits += test(image.GetPixel(static_cast<int>(x), static_cast<int>(y)));
            }
        }
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
    }
    static bool Saturated(engine::Color c) {
        float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        return hi - lo > 0.35f;
    }

    std::string skipReason;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::RenderSystem> renderer;
    std::unique_ptr<engine::UiRenderer> uiRenderer;
};

TEST_F(AssemblyPictures, StageDragCompletionAndClearPopup) {
    if (!renderer) GTEST_SKIP() << skipReason;
    ASSERT_TRUE(ReachSelectScene());
    UserManager::Instance->AddSkip(1);  // assembled before: the skip button shows
    ASSERT_TRUE(EnterAssembly(1));
    std::vector<engine::Ref<engine::GameObject>> cells = Spawner()->CharacterPieceIMGChildObjects();
    std::vector<engine::Ref<engine::GameObject>> slots = Spawner()->CharacterClonePartChildObjects();
    ASSERT_FALSE(cells.empty());

    // Stage 1: the tray on the right holds the stage's pictures.
    auto stage = Picture("assembly_stage1_tray.png");
    ASSERT_TRUE(stage);
    engine::Bounds b = engine::RectTransform::Of(cells[0].get())->worldBounds();
    engine::Rect firstCell{b.center.x - b.extents.x, b.center.y - b.extents.y, 2 * b.extents.x, 2 * b.extents.y};
    EXPECT_GT(Share(*stage, firstCell, Saturated), 0.1f) << "the first cell shows its part's picture";

    // A part dragged half way to its slot: the copy floats above the finger, the slot pulses.
    ui->ForceUpdateCanvases();
    engine::Vector2 from(engine::RectTransform::Of(cells[1].get())->worldBounds().center);
    engine::Vector2 to = DropPointOf(slots[1].get());
    Press(from);
    MoveTo(from + (to - from) * 0.6f, 8);
    StepSeconds(0.4f);  // the pulse at its faintest-to-brightest swing
    auto drag = Picture("assembly_drag_pulsing_slot.png");
    ASSERT_TRUE(drag);
    engine::Vector2 part = finger.position() + engine::Vector2(0, 100);
    engine::Color background = drag->GetPixel(40, 360);
    EXPECT_GT(Share(*drag, {part.x - 30, part.y - 30, 60, 60},
                    [&](engine::Color c) { return glm::distance(glm::vec3(c), glm::vec3(background)) > 0.2f; }),
              0.2f)
        << "the dragged part is drawn 100 px above the finger";
    Release();
    StepSeconds(0.5f);

    // The rest by skip, then the showcase with confetti and fireworks.
    ASSERT_TRUE(TapUi("MainCanvas/SkipButton"));
    ASSERT_TRUE(TapUi("PopupCanvas/PopupRoot/P_PopupAlert/Root/Window/Yes"));
    ASSERT_TRUE(Check()->IsCompleting());
    StepSeconds(1.6f);
    auto done = Picture("assembly_finished_confetti.png");
    ASSERT_TRUE(done);
    EXPECT_GT(Share(*done, {0, 0, 1280, 720}, Saturated), 0.05f) << "robot, confetti and fireworks in colour";
    ASSERT_TRUE(StepUntil([] { return OpenPopup("P_PopupClearAssembly") != nullptr; }, 200));
    StepSeconds(0.3f);
    auto popup = Picture("assembly_clear_popup.png");
    ASSERT_TRUE(popup);
    ui->ForceUpdateCanvases();
    auto play = UiPoint("PopupCanvas/PopupRoot/P_PopupClearAssembly/Root/Play");
    ASSERT_TRUE(play);
    engine::Color button = popup->GetPixel(static_cast<int>(play->x) - 60, static_cast<int>(play->y) - 60);
    EXPECT_GT(button.g, button.r + 0.2f) << "the green play button shows";
}

}  // namespace
}  // namespace assemblyrun
