// Every menu button and popup control is sized for a small child's finger at the 1280 x 720
// reference screen: at least 110 px across, at least 24 px from the safe area's edges and from
// every other button. Checked on the menu screens of every scene, with and without a notch.
#include <functional>

#include "engine/platform/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/GameRoadSupport.h"
#include "game/ui/UICanvasMainBehaviour.h"
#include "game/ui/UIManager.h"

namespace {

// Walks through the game's screens, gathers the controls a player could press on each, and
// measures their rectangles against a minimum size, the safe area and one another.
// ExpectEveryScreen drives the route from the intro through hub, collection and assembly to play.
// At each stop ExpectFingerSized takes the candidates from Targets, drops whole-screen backdrops
// and covered controls, and checks the rest. Both tests take the same route, the second with a
// smaller safe area. The route is a chain of taps, so each check must leave the screen in the
// state the next tap needs.
constexpr float kMinSize = 110.0f;
constexpr float kMinGap = 24.0f;

class TouchTargetsTest : public roadtest::GameRoadTest {
protected:
    // The override is set on Screen itself, not on this fixture, so without the reset it would
    // carry over into later tests.
    void TearDown() override {
        engine::Screen::SetSafeAreaOverride(std::nullopt);
        GameRoadTest::TearDown();
    }
    // The walk starts at the object itself, so an object counts as under itself. Reachable and the
    // popup test in Targets both rely on this.
    static bool Under(const engine::GameObject* object, const std::function<bool(const engine::GameObject*)>& is) {
        for (engine::Transform* t = object->transform(); t; t = t->parent())
            if (is(t->gameObject())) return true;
        return false;
    }
    // The controls to check: those of the open popups (the top one only), else the menu buttons of
    // the main canvases (list cells that scroll are not menu buttons). With `safeAreaOnly`, just
    // those kept inside the safe area.
    static std::vector<engine::UI::Selectable*> Targets(bool safeAreaOnly) {
        std::vector<engine::UI::Selectable*> all = AllActive<engine::UI::Selectable>();
        // The highest sibling index is drawn last and so lies over the others. This stays null
        // when no popup is open, and only then do menu buttons count.
        UIPopupBehaviour* top = nullptr;
        for (const auto& popup : PopupManager::Instance->allPools)
            if (popup != nullptr && !popup->InPool() &&
                (!top || popup->transform()->GetSiblingIndex() > top->transform()->GetSiblingIndex()))
                top = popup.get();
        std::vector<engine::UI::Selectable*> targets;
        for (engine::UI::Selectable* s : all) {
            const engine::GameObject* g = s->gameObject();
            bool inPopup = top && Under(g, [&](const engine::GameObject* o) { return o == top->gameObject(); });
            // A ScrollRect on the control or anywhere above it rules it out, even inside a main
            // canvas.
            bool onMenu = !top && Under(g, [](const engine::GameObject* o) {
                              return o->GetComponent<UICanvasMainBehaviour>() != nullptr ||
                                     o->name == "CollectionView";
                          }) && !Under(g, [](const engine::GameObject* o) { return o->GetComponent<engine::UI::ScrollRect>(); });
            bool safe = Under(g, [](const engine::GameObject* o) { return o->name == "SafeArea"; });
            // Popup controls pass without a SafeArea object above them, so with a notch they are
            // still measured against the safe area.
            if ((inPopup || onMenu) && (!safeAreaOnly || inPopup || safe)) targets.push_back(s);
        }
        return targets;
    }
    // Whether a press at the control's centre reaches it (nothing drawn over it takes the press).
    bool Reachable(engine::UI::Selectable* s) {
        engine::Vector2 centre(engine::RectTransform::Of(s->gameObject())->worldBounds().center);
        std::vector<engine::RaycastResult> hits = ui->RaycastAll(centre);
        if (hits.empty()) return false;
        // Only the front hit counts, since that object takes the press. It may be a child of the
        // control, such as its label, hence the walk up the parents.
        return Under(hits.front().gameObject, [&](const engine::GameObject* o) { return o == s->gameObject(); });
    }
    void ExpectFingerSized(const std::string& where, bool safeAreaOnly = false) {
        // Brings the layout up to date first; the bounds read below could otherwise date from
        // before the last tap.
        ui->ForceUpdateCanvases();
        std::vector<engine::UI::Selectable*> targets;
        for (engine::UI::Selectable* s : Targets(safeAreaOnly)) {
            engine::Bounds b = engine::RectTransform::Of(s->gameObject())->worldBounds();
            // A tap-anywhere backdrop (the intro's sky) is no button.
            bool wholeScreen = b.size().x >= engine::Screen::width() && b.size().y >= engine::Screen::height();
            if (!wholeScreen && Reachable(s)) targets.push_back(s);
        }
        // Without this, a screen where no control was found would pass, as the loops below would
        // have nothing to check.
        EXPECT_GE(targets.size(), 1u) << where;
        engine::Rect area = engine::Screen::safeArea();
        std::vector<engine::Rect> rects;
        for (engine::UI::Selectable* s : targets) {
            engine::Bounds b = engine::RectTransform::Of(s->gameObject())->worldBounds();
            engine::Rect r{b.min().x, b.min().y, b.size().x, b.size().y};
            rects.push_back(r);
            const std::string name = where + ": " + s->gameObject()->name;
            // Half a pixel of slack is allowed on every limit, so 109.5 still passes as 110.
            EXPECT_GE(r.width, kMinSize - 0.5f) << name;
            EXPECT_GE(r.height, kMinSize - 0.5f) << name;
            // With a safe area of {60, 0, 1160, 690}, a control must lie between 83.5 and 1196.5
            // across and between 23.5 and 666.5 in y.
            EXPECT_GE(r.x, area.x + kMinGap - 0.5f) << name;
            EXPECT_GE(r.y, area.y + kMinGap - 0.5f) << name;
            EXPECT_LE(r.x + r.width, area.x + area.width - kMinGap + 0.5f) << name;
            EXPECT_LE(r.y + r.height, area.y + area.height - kMinGap + 0.5f) << name;
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const engine::Rect &a = rects[i], &b = rects[j];
                // The gap on each axis is negative when the two spans overlap. For spans 100 to
                // 210 and 240 to 350, dx is max(100 - 350, 240 - 210) = 30. One wide enough axis
                // is sufficient, because buttons side by side overlap in y.
                float dx = std::max(a.x - (b.x + b.width), b.x - (a.x + a.width));
                float dy = std::max(a.y - (b.y + b.height), b.y - (a.y + a.height));
                EXPECT_TRUE(dx >= kMinGap - 0.5f || dy >= kMinGap - 0.5f)
                    << where << ": " << targets[i]->gameObject()->name << " and " << targets[j]->gameObject()->name
                    << " are closer than " << kMinGap << " px";
            }
    }
    // Three checks in a row: the bare screen, the settings popup, and whatever is on top after
    // Rating is tapped. Closing all popups at the end uncovers the screen for the caller's next
    // tap.
    void ExpectSettingsAndGate(const std::string& where, bool safeAreaOnly) {
        ExpectFingerSized(where, safeAreaOnly);
        ASSERT_TRUE(TapButton(SettingButton()));
        ExpectFingerSized(where + " settings", safeAreaOnly);
        ASSERT_TRUE(TapObject(PopupPath("P_PopupSetting") + "/Root/Window/Rating"));
        ExpectFingerSized(where + " gate", safeAreaOnly);
        UIManager::CloseAllPopup();
    }
    void ExpectEveryScreen(bool safeAreaOnly) {
        LoadScene("IntroScene");
        Step(3);
        ExpectSettingsAndGate("intro", safeAreaOnly);
        EnterHub();
        ExpectSettingsAndGate("hub", safeAreaOnly);
        ASSERT_TRUE(TapObject("SelectCanvas/SafeArea/CollectionButton"));
        ExpectFingerSized("collections", safeAreaOnly);
        ASSERT_TRUE(TapObject("CollectionCanvas/CollectionView/RobotArea/Viewport/P_Cell/Robot_1"));
        ExpectFingerSized("move popup", safeAreaOnly);
        UIManager::CloseAllPopup();
        // The collection has to be closed as well as its popup, because the next tap goes to the
        // hub's line-up.
        ASSERT_TRUE(TapObject("CollectionCanvas/CollectionView/SafeArea/Close"));
        ASSERT_TRUE(TapObject("SelectCanvas/LineUp/Viewport/Content/Cell_1/Button"));
        // Waits for the loading screen to go as well as for the scene, as a cover still on top
        // would make the controls unreachable.
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "CharacterAssemblyScene" && !LoadingShown(); }, 600));
        StepSeconds(1.0f);
        ExpectSettingsAndGate("assembly", safeAreaOnly);
        EnterPlay();
        ExpectSettingsAndGate("play", safeAreaOnly);
    }
};

TEST_F(TouchTargetsTest, MenusAndTheirPopupsAreSizedForAChildsFinger) {
    ExpectEveryScreen(false);
}

TEST_F(TouchTargetsTest, WithANotchTheMenuButtonsAndPopupsStayInsideTheSafeArea) {
    // On a 1280 x 720 screen this takes 60 px off the left and right (60 + 1160 = 1220) and 30 px
    // off the edge at y = 720. It is set before the first scene loads, so the whole route runs
    // with it.
    engine::Screen::SetSafeAreaOverride(engine::Rect{60, 0, 1160, 690});
    ExpectEveryScreen(true);
}

}  // namespace
