// The snap list's numbering and selection, the centring padding, and the older list panels.
#include <gtest/gtest.h>

#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestFixture.h"
#include "game/select/CharacterSelectScroll.h"
#include "game/select/SelectCharacerImageConverter.h"
#include "game/select/SwipeScroll.h"
#include "game/select/SwipeScrollBehaviour.h"
#include "game/select/SwipeScrollStretch.h"

namespace {

// Builds snap lists, padded layouts and older list panels from bare engine objects and checks the
// page, padding or position they settle on. For the snap list, MakeList puts the scroll view, the
// snapper and the swipe list on one object and hangs the pages under a content object, then a test
// calls Init with the start page and steps frames. Each cell is stored in entries with its scaled
// child at the same index in root, so selection and scale can be compared pairwise. The remaining
// tests make their own objects and leave the fixture's pointers null.
class SwipeScrollTest : public test::UiTest {
protected:
    // A snap list whose content holds cells, with a plain page (no entry) at `plainAt`.
    void MakeList(int cells, int plainAt) {
        auto* canvas = MakeCanvas();
        auto* view = MakeElement<engine::UI::Image>("View", canvas->transform(), {600, 300});
        scrollRect = view->gameObject()->AddComponent<engine::UI::ScrollRect>();
        scrollRect->vertical = false;
        auto* content = MakeElement("Content", view->transform(), {0, 0});
        scrollRect->content = content;
        snap = view->gameObject()->AddComponent<engine::UI::HorizontalScrollSnap>();
        swipe = view->gameObject()->AddComponent<SwipeScroll>();
        swipe->scroll = snap;
        swipe->Awake();  // the scroller reference is set after creation here
        // The bound is inclusive, so one page more than `cells` is made to make up for the plain
        // one: MakeList(5, 1) builds Page0 to Page5 and five cells.
        for (int i = 0; i <= cells; ++i) {
            auto* page = MakeElement("Page" + std::to_string(i), content->transform(), {100, 100});
            // Skipping here adds nothing to entries or root, so from this page on their indices
            // trail the page numbers: with plainAt 1, entries[1] is the cell of page 2.
            if (i == plainAt) continue;
            auto* cell = page->gameObject()->AddComponent<SelectCharacerImageConverter>();
            root.push_back(MakeElement("Root", page->transform(), {100, 100}));
            cell->root = root.back()->transform();
            entries.push_back(cell);
        }
    }
    // Returns the ids in page order instead of a single one, so two cells selected at once, or
    // none, fail the comparison.
    std::vector<int> SelectedIds() const {
        std::vector<int> ids;
        for (auto* cell : entries)
            if (cell->isSelected) ids.push_back(cell->scrollId);
        return ids;
    }

    engine::UI::ScrollRect* scrollRect = nullptr;
    engine::UI::HorizontalScrollSnap* snap = nullptr;
    SwipeScroll* swipe = nullptr;
    std::vector<SelectCharacerImageConverter*> entries;
    std::vector<engine::RectTransform*> root;
};

TEST_F(SwipeScrollTest, InitNumbersEveryPageSelectsTheStartPageAndATapGlidesThere) {
    MakeList(5, 1);  // pages 0, 2, 3, 4, 5 are cells; page 1 is plain
    EXPECT_FALSE(snap->enabled()) << "off until Init";
    swipe->Init(3);
    Step();
    std::vector<int> ids;
    for (auto* cell : entries) ids.push_back(cell->scrollId);
    EXPECT_EQ(ids, (std::vector<int>{0, 2, 3, 4, 5})) << "the plain child counts as a page";
    EXPECT_EQ(SelectedIds(), std::vector<int>{3});
    EXPECT_TRUE(snap->enabled());
    EXPECT_EQ(snap->CurrentPage(), 3);
    // Six pages but five providers: the plain page takes a number without being an entry.
    EXPECT_EQ(swipe->providers.size(), 5u);

    // A tap on the unselected cell of page 2 raises the cells' event, which the list follows.
    entries[1]->ClickItem();
    EXPECT_EQ(SelectedIds(), std::vector<int>{2}) << "selected in the same step";
    // The selection is already right before these frames; the snapper's page and the scales are
    // read only after the glide has had time to end.
    Step(60);
    EXPECT_EQ(snap->CurrentPage(), 2);
    EXPECT_EQ(root[1]->transform()->localScale(), entries[1]->selectScale);
    // entries[2] is page 3, the start page, so this checks that the cell losing the selection
    // shrinks back.
    EXPECT_EQ(root[2]->transform()->localScale(), entries[2]->preScale);
}

TEST_F(SwipeScrollTest, StretchPadsSoTheEndEntriesCanStandInTheMiddle) {
    struct Case {
        SwipeScrollStretch::Type type;
        engine::Vector2 canvas, item;
        int pad;
    };
    // The padding is half the room the item leaves on the scrolling axis: (1920 - 600) / 2 = 660
    // across and (1080 - 400) / 2 = 340 down.
    for (Case c : {Case{SwipeScrollStretch::Type::Horizontal, {1920, 1080}, {600, 400}, 660},
                   Case{SwipeScrollStretch::Type::Vertial, {1920, 1080}, {600, 400}, 340}}) {
        auto* canvasRect = MakeElement("CanvasRect", nullptr, c.canvas);
        auto* group = MakeElement<engine::UI::HorizontalLayoutGroup>("Content", nullptr, {0, 0});
        auto* stretch = engine::GameObject::Create("Stretch")->AddComponent<SwipeScrollStretch>();
        stretch->type = c.type;
        stretch->layoutGroup = group;
        stretch->itemSize = c.item;
        stretch->canvasRt = canvasRect;
        stretch->Refresh();
        bool vertical = c.type == SwipeScrollStretch::Type::Vertial;
        engine::UI::RectOffset padding = group->padding;
        EXPECT_EQ(vertical ? padding.top : padding.left, c.pad);
        EXPECT_EQ(vertical ? padding.bottom : padding.right, c.pad);
        EXPECT_EQ(vertical ? padding.left : padding.top, 0);
        EXPECT_TRUE(stretch->isApply);
        // Only a new canvas size pads again.
        group->padding = {};
        Step();
        EXPECT_EQ(group->padding, engine::UI::RectOffset{});
        // Growing the canvas by 200 adds half of that to each side, so 660 becomes 760 and 340
        // becomes 440.
        canvasRect->sizeDelta = c.canvas + engine::Vector2(200, 200);
        Step();
        EXPECT_EQ(vertical ? group->padding.top : group->padding.left, c.pad + 100);
    }
}

TEST_F(SwipeScrollTest, TheTeamPanelWrapsBothWaysThroughTheSixTeams) {
    auto* panel = engine::GameObject::Create("Panel")->AddComponent<CharacterSelectScroll>();
    // The first press to the left lands on index 5, so the view list needs all six entries before
    // a button is used.
    for (int i = 0; i < 6; ++i) panel->scrollView.emplace_back(engine::GameObject::Create("Team" + std::to_string(i)));
    panel->titleText = MakeElement<engine::UI::Text>("Title", nullptr, {100, 50});
    panel->LChangeButton();
    EXPECT_EQ(panel->index, 5);
    EXPECT_EQ(panel->titleText->text, "중장비팀");
    EXPECT_TRUE(panel->scrollView[5]->activeSelf());
    EXPECT_FALSE(panel->scrollView[0]->activeSelf());
    // From 5 the step to the right has to wrap to 0, since 6 would be past the last view.
    panel->RChangeButton();
    EXPECT_EQ(panel->index, 0);
    EXPECT_EQ(panel->titleText->text, "다이노팀");
    EXPECT_TRUE(panel->scrollView[0]->activeSelf());
}

TEST_F(SwipeScrollTest, TheDragScrollerTurnsAPageOnlyPastItsThreshold) {
    auto* list = engine::GameObject::Create("List");
    for (int i = 0; i < 5; ++i) engine::GameObject::Create("Page" + std::to_string(i), list->transform());
    auto* scroller = list->AddComponent<SwipeScrollBehaviour>();
    scroller->Init(0);
    // Five pages span four gaps, hence 1 / 4 = 0.25. The cases below measure drags and end
    // positions by this value, so the test stops here if it differs.
    ASSERT_FLOAT_EQ(scroller->distance, 0.25f);
    struct Case {
        float dragged;  // in units of `distance`, towards the left
        int position;
        float endX;
    };
    // The two drags lie on either side of the threshold: 0.1 * 0.25 = 0.025 springs back to page
    // 0, while 0.5 * 0.25 = 0.125 turns to page 1 and leaves the list one distance to the left.
    for (Case c : {Case{0.1f, 0, 0.0f}, Case{0.5f, 1, -0.25f}}) {
        engine::PointerEventData e;
        e.pressPosition = {1.0f, 0};
        e.position = {1.0f - c.dragged * scroller->distance, 0};
        // Both the list's place and its page are put back, so the second case does not start from
        // where the first one ended.
        list->transform()->SetLocalPosition({0, 0, 0});
        scroller->position = 0;
        scroller->OnEndDrag(e);
        Step(10);  // the glide takes half a second
        EXPECT_EQ(scroller->position, c.position) << c.dragged;
        EXPECT_NEAR(list->transform()->localPosition().x, c.endX, 1e-5f) << c.dragged;
    }
}

}  // namespace
