// The widget gallery drawn by the GL renderer offscreen at 16:9 and 4:3: buttons, a Korean and an
// English label, a toggle group, a slider and a scroll view with a grid. Writes both pictures to
// the build folder's test-output/ and checks sampled pixels.
#include <cmath>
#include <filesystem>

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiTestFixture.h"

using namespace engine;
using namespace engine::UI;

namespace {

// A white rounded rectangle with a darker 6-pixel rim: the nine-sliced button face.
std::shared_ptr<Sprite> RoundedSprite() {
    // Two corners of 16 leave a 16-pixel middle strip in the 48, which is the part that
    // nine-slicing stretches.
    const int size = 48, radius = 16, rim = 6;
    engine::Image image(size, size, Colors::clear);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Finds the nearest point of the inner square from 16 to 32, so d is the distance from
            // it and rounds the corners off. Pixel (0, 0) has d of about 21.9 and stays clear.
            // Pixel (24, 0) has 15.5 and falls in the rim. Pixel (24, 10) has 5.5 and is white.
            float cx = std::clamp(static_cast<float>(x) + 0.5f, float(radius), float(size - radius));
            float cy = std::clamp(static_cast<float>(y) + 0.5f, float(radius), float(size - radius));
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d > radius) continue;
            float shade = d > radius - rim ? 0.75f : 1.0f;
            image.SetPixel(x, y, Color(shade, shade, shade, 1));
        }
    }
    auto texture = Texture::FromImage(std::move(image), "Rounded");
    // The border on each side equals the radius, so the round corners keep their shape when the
    // sprite is stretched.
    return Sprite::Create(texture, Rect{0, 0, float(size), float(size)}, {0.5f, 0.5f}, 100.0f,
                          Vector4(radius, radius, radius, radius));
}

// Draws a gallery of widgets through a real offscreen renderer. OpenRenderer creates the window
// and renderers, BuildGallery fills a canvas, and ExpectGallery samples the captured picture.
// Shoot runs them in that order, and `scale` links canvas units to pixels.
class UiScreenshotTest : public test::UiTest {
protected:
    // The order matters. The UI renderer was built on references to the UI and the render system,
    // so it goes first. The render system leaves the engine before it is destroyed, and the
    // window, opened together with the GL backend, goes last. The base of UiTest is called
    // directly because the UI is already gone by then.
    void TearDown() override {
        uiRenderer.reset();
        // The renderer is null when no GL context could be opened and the test was skipped.
        if (renderer) engine().RemoveSystem(renderer.get());
        engine_->Shutdown();
        ui.reset();
        engine_.reset();
        renderer.reset();
        window.reset();
        EngineTest::TearDown();
        // Puts back the shared screen size and dpi, which would otherwise carry over into the next
        // test.
        SetScreen(1280, 720);
        Screen::SetDpi(96.0f);
    }

    // Returns false with skipReason filled in when there is no GL context. The screen size has
    // already been changed then, and TearDown restores it.
    bool OpenRenderer(int width, int height) {
        SetScreen(width, height);
        std::string error;
        OffscreenGL gl = OpenOffscreenGL(width, height, 1, &error);
        if (!gl.backend) {
            skipReason = "no offscreen OpenGL context: " + error;
            return false;
        }
        window = std::move(gl.window);
        // The backend is moved out of `gl` here, so the check for a missing one has to come
        // earlier.
        renderer = std::make_unique<RenderSystem>(std::move(gl.backend));
        engine().AddSystem(renderer.get());
        uiRenderer = std::make_unique<UiRenderer>(*ui, *renderer);
        return true;
    }

    template <class T>
    T* Add(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, Vector2 at = {0, 0}) {
        auto* rt = MakeElement(name, parent, size, at);
        // With both anchors on one point, `size` is the element's real size and `at` is an offset
        // from that point. Anchor {1, 0.5} with {-330, -120} puts the centre 330 units in from the
        // right edge.
        rt->anchorMin = rt->anchorMax = anchor;
        if constexpr (std::is_same_v<T, RectTransform>)
            return rt;
        else
            return rt->gameObject()->template AddComponent<T>();
    }

    Text* Label(const std::string& name, Transform* parent, const std::string& text, int size, Color color) {
        auto* label = MakeElement<Text>(name, parent, {0, 0});
        // Zero size plus stretching makes the label fill its parent, so the centred text follows
        // the parent's size.
        label->rectTransform()->Stretch();
        label->text = text;
        label->fontSize = size;
        label->color = color;
        label->alignment = TextAnchor::MiddleCenter;
        return label;
    }

    void BuildGallery() {
        auto sprite = RoundedSprite();
        auto* canvas = MakeCanvas("Gallery");
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1920, 1080};
        // The canvas is at least the reference size both ways: a 4:3 screen gains height.
        scaler->screenMatchMode = ScreenMatchMode::Expand;
        // Made first, so it lies beneath its later siblings. Its colour is what the checks expect
        // wherever nothing else is drawn.
        auto* back = MakeElement<engine::UI::Image>("Background", canvas->transform(), {0, 0});
        back->rectTransform()->Stretch();
        back->color = {0.93f, 0.95f, 1.0f, 1};

        // Titles along the top edge.
        auto* korean = Add<RectTransform>("Korean", canvas->transform(), {0.5f, 1}, {1200, 110}, {0, -90});
        Label("Text", korean->transform(), "<scale=1.3>안녕</scale>하세요, 로봇 친구!", 64,
              {0.15f, 0.2f, 0.45f, 1});
        auto* english = Add<RectTransform>("English", canvas->transform(), {0.5f, 1}, {1200, 80}, {0, -190});
        Label("Text", english->transform(), "Hello, robot friend!", 48, {0.8f, 0.3f, 0.1f, 1});

        // Two buttons on the left.
        const Color faces[2] = {{0.3f, 0.75f, 0.35f, 1}, {0.95f, 0.55f, 0.2f, 1}};
        const char* words[2] = {"Play", "Back"};
        for (int i = 0; i < 2; ++i) {
            // The centres are at 120 and -60 from the middle of the left edge, which leaves 40
            // units between buttons 140 high.
            auto* face = Add<engine::UI::Image>(std::string("Button") + words[i], canvas->transform(),
                                                {0, 0.5f}, {340, 140}, {260, 120.0f - 180 * i});
            face->sprite = sprite;
            face->type = engine::UI::Image::Type::Sliced;
            // Tints the sprite. Inside the rim the sprite is pure white, so the face shows exactly
            // this colour there.
            face->color = faces[i];
            face->gameObject()->AddComponent<Button>();
            Label("Label", face->transform(), words[i], 56, Colors::white);
        }

        // A toggle group under the titles.
        auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            auto* box = Add<engine::UI::Image>("Toggle" + std::to_string(i), canvas->transform(),
                                               {0.5f, 0.5f}, {110, 110}, {-160.0f + 160 * i, 170});
            box->sprite = sprite;
            box->type = engine::UI::Image::Type::Sliced;
            auto* check = MakeElement<engine::UI::Image>("Check", box->transform(), {60, 60});
            check->color = {0.2f, 0.45f, 0.9f, 1};
            auto* toggle = box->gameObject()->AddComponent<Toggle>();
            toggle->graphic = check;
            toggle->group = group;
            // Just the middle toggle is on. ExpectGallery relies on that. The group and the check
            // graphic are assigned first, so they are known when the state changes.
            toggle->SetIsOn(i == 1);
        }

        // A slider below them.
        auto* track = Add<engine::UI::Image>("Slider", canvas->transform(), {0.5f, 0.5f}, {520, 36}, {0, 20});
        track->sprite = sprite;
        track->type = engine::UI::Image::Type::Sliced;
        track->color = {0.75f, 0.78f, 0.85f, 1};
        auto* slider = track->gameObject()->AddComponent<Slider>();
        auto* fill = MakeElement<engine::UI::Image>("Fill", track->transform(), {0, 0});
        fill->sprite = sprite;
        fill->type = engine::UI::Image::Type::Sliced;
        fill->color = {0.95f, 0.75f, 0.1f, 1};
        auto* handle = MakeElement<engine::UI::Image>("Handle", track->transform(), {70, 70});
        handle->sprite = sprite;
        handle->type = engine::UI::Image::Type::Sliced;
        // The slider moves these two rectangles, so it gets them before the value is set.
        slider->fillRect = fill->rectTransform();
        slider->handleRect = handle->rectTransform();
        // As a share of the 520-unit track this is 338 units from the left end, or 78 right of the
        // centre. The colour samples at -200 and 240 lie well to either side of it and of the
        // 70-unit handle.
        slider->SetValue(0.65f);

        // A scroll view with a grid of numbered cells on the right.
        auto* view =
            Add<engine::UI::Image>("ScrollView", canvas->transform(), {1, 0.5f}, {560, 620}, {-330, -120});
        view->color = {0.85f, 0.88f, 0.95f, 1};
        view->gameObject()->AddComponent<RectMask2D>();
        auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        auto* content = MakeElement("Content", view->transform(), {0, 0});
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
        // Three columns fit: (560 - 20 + 20) / 180 is 3.1. Twelve cells then make four rows and a
        // height of 10 + 4 * 160 + 3 * 20 + 10 = 720, which is 100 more than the view, so there is
        // something for the mask to clip.
        grid->cellSize = {160, 160};
        grid->spacing = {20, 20};
        grid->padding = {10, 10, 10, 10};
        grid->childAlignment = TextAnchor::UpperCenter;
        content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        scroll->content = content;
        for (int i = 0; i < 12; ++i) {
            auto* cell = MakeElement<engine::UI::Image>("Cell", content->transform(), {1, 1});
            cell->sprite = sprite;
            cell->type = engine::UI::Image::Type::Sliced;
            // Shifts from blue to red over the cells: red goes from 0.55 to 0.99 and blue from 0.9
            // to 0.46.
            cell->color = Color(0.55f + 0.04f * i, 0.5f, 0.9f - 0.04f * i, 1);
            cell->gameObject()->AddComponent<Button>();
            Label("Number", cell->transform(), std::to_string(i + 1), 56, Colors::white);
        }
    }

    // The screen pixel of a canvas element's centre.
    Vector2 CentreOf(const std::string& path) {
        // The path must name an existing object, as the result of Find is used without a null
        // check. The centre is in pixels because the canvas is a screen overlay.
        auto* t = GameObject::Find(path)->transform();
        return Vector2(t->GetComponent<RectTransform>()->worldBounds().center);
    }

    void ExpectGallery(const engine::Image& shot) {
        // Positions go straight from world space to picture coordinates, so the picture must have
        // the same size as the screen.
        auto at = [&](Vector2 p) { return shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
        auto near = [](Color a, Color b) {
            return std::fabs(a.r - b.r) < 0.06f && std::fabs(a.g - b.g) < 0.06f &&
                   std::fabs(a.b - b.b) < 0.06f;
        };
        // Button faces show their colours just left of their labels' words.
        Vector2 play = CentreOf("Gallery/ButtonPlay");
        // The sample is 45 canvas units below the centre, clear of the word and still inside the
        // face, which reaches 70 units down.
        EXPECT_TRUE(near(at(play + Vector2(0, -45) * scale), {0.3f, 0.75f, 0.35f, 1}));
        // The checked toggle shows its check, the others not.
        EXPECT_TRUE(near(at(CentreOf("Gallery/Toggle1")), {0.2f, 0.45f, 0.9f, 1}));
        // The checked colour must be missing here, which shows that the check graphic of a toggle
        // that is off isn't drawn.
        EXPECT_FALSE(near(at(CentreOf("Gallery/Toggle0")), {0.2f, 0.45f, 0.9f, 1}));
        // The slider is filled on the left and empty on the right of its handle.
        Vector2 slider = CentreOf("Gallery/Slider");
        EXPECT_TRUE(near(at(slider + Vector2(-200, 0) * scale), {0.95f, 0.75f, 0.1f, 1}));
        EXPECT_TRUE(near(at(slider + Vector2(240, 0) * scale), {0.75f, 0.78f, 0.85f, 1}));
        // The labels put dark glyph pixels somewhere along their lines.
        for (const char* title : {"Gallery/Korean", "Gallery/English"}) {
            auto* rt = GameObject::Find(title)->GetComponent<RectTransform>();
            Rect r = rt->WorldRect();
            int inked = 0;
            // Walks along the middle row of the title and looks at every second pixel. The
            // background has a red of 0.93, while the two title colours have 0.15 and 0.8, so
            // anything under 0.85 counts as ink.
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); x += 2) {
                Color c = at({static_cast<float>(x), r.center().y});
                if (c.r < 0.85f) ++inked;
            }
            EXPECT_GT(inked, 10) << title;
        }
        // The grid is clipped by its view: nothing of it below the view's bottom edge.
        Rect view = GameObject::Find("Gallery/ScrollView")->GetComponent<RectTransform>()->WorldRect();
        // Four pixels are 6 to 7.5 canvas units below the view. The fourth row covers 550 to 710
        // units from the content's top, and this point is at about 626, in the middle column.
        // Without clipping a cell would show here.
        EXPECT_TRUE(near(at({view.center().x, view.yMin() - 4}), {0.93f, 0.95f, 1.0f, 1}));
    }

    void Shoot(int width, int height, const std::string& file) {
        // The skip, like the assertions below, returns from this function alone, so a test
        // shouldn't do further work after calling Shoot.
        if (!OpenRenderer(width, height)) GTEST_SKIP() << skipReason;
        BuildGallery();
        // The same factor as the Expand mode of the canvas scaler. 1280 x 720 gives 0.667, and
        // 1024 x 768 gives the smaller of 0.533 and 0.711, which makes the canvas 1920 x 1440
        // units.
        scale = std::min(width / 1920.0f, height / 1080.0f);
        Step(2);
        std::filesystem::path dir = std::filesystem::path(MARVASK_BINARY_DIR) / "test-output";
        // Does nothing when the folder already exists, so repeated runs are fine.
        std::filesystem::create_directories(dir);
        std::string path = (dir / file).string();
        // Written before the pixel checks, so the picture is there to look at when one of them
        // fails.
        ASSERT_TRUE(renderer->WriteScreenshot(path));
        auto shot = renderer->CaptureScreen();
        ASSERT_TRUE(shot.has_value());
        ExpectGallery(*shot);
    }

    // Pixels per canvas unit. Shoot sets it before ExpectGallery uses it to place its samples.
    float scale = 1.0f;
    std::string skipReason;
    // Members are destroyed in reverse order, so the UI renderer goes before the render system and
    // the window goes last, as in TearDown.
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem> renderer;
    std::unique_ptr<UiRenderer> uiRenderer;
};

// The screen has the proportions of the reference resolution, so both ratios agree and the canvas
// is exactly 1920 x 1080 units.
TEST_F(UiScreenshotTest, GalleryAtSixteenByNine) {
    Shoot(1280, 720, "ui_gallery_16x9.png");
}

// Here the width sets the scale and the canvas is 360 units taller. The titles stay near the top
// edge and the other widgets stay around the middle, which is why the checks look positions up
// instead of using fixed pixels.
TEST_F(UiScreenshotTest, GalleryAtFourByThree) {
    Shoot(1024, 768, "ui_gallery_4x3.png");
}

}  // namespace
