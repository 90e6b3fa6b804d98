// Safe-area panels: anchors for a notch and for a full screen, re-application after a rotation,
// and the unsafe-margin variants with their layout padding.
#include "engine/ui/Layout.h"
#include "engine/ui/UiTestFixture.h"
#include "game/foundation/SafeArea.h"
#include "game/foundation/SafeArea2.h"
#include "game/foundation/UnSafeArea.h"
#include "game/foundation/UnSafeArea2.h"

using engine::Rect;
using engine::Vector2;

namespace {

class SafeAreaTest : public test::UiTest {
protected:
    template <class T>
    T* MakePanel() {
        auto* canvas = MakeCanvas();
        auto* rt = MakeElement("Panel", canvas->transform(), {0, 0});
        rt->Stretch();
        return rt->gameObject()->AddComponent<T>();
    }
    engine::RectTransform* Rt(engine::Component* c) { return c->GetComponent<engine::RectTransform>(); }
};

TEST_F(SafeAreaTest, FullScreenKeepsTheAnchorsAtTheCornersAndANotchMovesThem) {
    auto* full = MakePanel<Pellix::Util::SafeArea>();
    Step();
    EXPECT_EQ(Rt(full)->anchorMin, Vector2(0, 0));
    EXPECT_EQ(Rt(full)->anchorMax, Vector2(1, 1));
    EXPECT_TRUE(full->isApply);

    // A landscape phone with a 100 px notch on the left and a 40 px bar at the bottom.
    SetScreen(2000, 1000, Rect{100, 40, 1800, 960});
    auto* notched = MakePanel<SafeArea2>();
    Step();
    EXPECT_FLOAT_EQ(Rt(notched)->anchorMin.x, 0.05f);
    EXPECT_FLOAT_EQ(Rt(notched)->anchorMin.y, 0.04f);
    EXPECT_FLOAT_EQ(Rt(notched)->anchorMax.x, 0.95f);
    EXPECT_FLOAT_EQ(Rt(notched)->anchorMax.y, 1.0f);
    EXPECT_EQ(notched->LastSafeArea, (Rect{100, 40, 1800, 960}));
}

TEST_F(SafeAreaTest, EdgesThatDoNotFollowStayAtTheScreenEdge) {
    SetScreen(2000, 1000, Rect{100, 40, 1800, 960});
    auto* panel = MakePanel<Pellix::Util::SafeArea>();
    panel->useBottom = false;
    panel->useRight = false;
    panel->LastSafeArea = {};
    panel->Refresh();
    Step();
    EXPECT_FLOAT_EQ(Rt(panel)->anchorMin.y, 0.0f);
    EXPECT_FLOAT_EQ(Rt(panel)->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(Rt(panel)->anchorMin.x, 0.05f);
}

TEST_F(SafeAreaTest, ARotationReappliesAfterTheEndOfTheFrame) {
    auto* panel = MakePanel<Pellix::Util::SafeArea>();
    Step();
    // The notch turns to the right.
    SetScreen(1280, 720, Rect{0, 0, 1180, 720});
    int passes = 0;
    struct Watch : engine::EngineSystem {
        Pellix::Util::SafeArea* panel;
        int* layoutsBeforeApply;
        void OnLayout() override {
            if (panel->LastSafeArea.width != 1180) ++*layoutsBeforeApply;
        }
    } watch;
    watch.panel = panel;
    watch.layoutsBeforeApply = &passes;
    engine().AddSystem(&watch);
    Step();
    engine().RemoveSystem(&watch);
    // Noticed in Update, applied only at the end of that frame: its layout still had the old area.
    EXPECT_EQ(passes, 1);
    EXPECT_NEAR(Rt(panel)->anchorMax.x, 1180.0f / 1280.0f, 1e-6f);
}

TEST_F(SafeAreaTest, UnsafeVariantsStretchOverTheMarginsAndPadTheirGroup) {
    SetScreen(2000, 1000, Rect{100, 40, 1800, 900});
    auto* over = MakePanel<Pellix::Util::UnSafeArea>();
    Step();
    EXPECT_EQ(Rt(over)->offsetMin(), Vector2(-100, -40));
    EXPECT_EQ(Rt(over)->offsetMax(), Vector2(100, 60));

    auto* padded = MakePanel<UnSafeArea2>();
    auto* group = padded->gameObject()->AddComponent<engine::UI::HorizontalLayoutGroup>();
    padded->layoutGroup = group;
    padded->ChangeLayoutPadding({10, 20, 30, 40});
    Step();
    EXPECT_EQ(Rt(padded)->offsetMin(), Vector2(-100, -40));
    EXPECT_EQ(Rt(padded)->offsetMax(), Vector2(100, 60));
    // Each side's padding grows by the margin the panel reaches out over.
    EXPECT_EQ(group->padding, (engine::UI::RectOffset{110, 120, 90, 80}));
}

}  // namespace
