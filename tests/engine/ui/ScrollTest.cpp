// Scroll rect dragging, inertia and edges; the page-snapping scroller.
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTestFixture.h"

using engine::Vector2;

namespace {

// Scrolls and lays out content on real canvases: tests drag a view with a simulated pointer, step
// the engine and then read anchoredPosition or the laid-out rectangles. PageSnapTest reuses the
// same view for paging.
class ScrollTest : public test::UiTest {
protected:
    // A 600 x 300 view in the middle of the screen with content `contentWidth` wide.
    engine::UI::ScrollRect* MakeScrollView(float contentWidth) {
        auto* canvas = MakeCanvas();
        auto* view = MakeElement<engine::UI::Image>("View", canvas->transform(), {600, 300});
        view->gameObject()->AddComponent<engine::UI::RectMask2D>();
        auto* scroll = view->gameObject()->AddComponent<engine::UI::ScrollRect>();
        // Horizontal scrolling is left on, so the drags in these tests move x alone.
        scroll->vertical = false;
        auto* content = MakeElement("Content", view->transform(), {contentWidth, 0});
        // Pinned to the view's left edge with the pivot there, so anchoredPosition.x is the
        // distance between the two left edges: 0 at the start and negative when scrolled on.
        // Content 2400 wide in the 600 view can go down to -1800.
        content->anchorMin = {0, 0};
        content->anchorMax = {0, 1};
        content->pivot = {0, 0.5f};
        scroll->content = content;
        return scroll;
    }
};

TEST_F(ScrollTest, DragMovesTheContentAndInertiaCarriesItOnThenItStops) {
    auto* scroll = MakeScrollView(2400);
    Step();
    Drag({900, 360}, {600, 360}, 6);
    // Read right after the release, before inertia has had further frames. The bound of -250
    // allows for slightly less than the 300 pixels the pointer travelled.
    float released = scroll->content->anchoredPosition.x;
    EXPECT_LT(released, -250.0f);
    EXPECT_LT(scroll->velocity.x, 0.0f);
    Step(3);
    float later = scroll->content->anchoredPosition.x;
    EXPECT_LT(later, released);  // still gliding left
    Step(100);
    // The velocity must reach exactly zero, not just a small value. The five steps below then show
    // that the content really rests.
    EXPECT_EQ(scroll->velocity.x, 0.0f);
    float settled = scroll->content->anchoredPosition.x;
    Step(5);
    EXPECT_EQ(scroll->content->anchoredPosition.x, settled);
}

TEST_F(ScrollTest, ElasticEdgeSpringsBackAndClampedEdgeNeverPasses) {
    auto* scroll = MakeScrollView(2400);
    Step();
    Drag({500, 360}, {800, 360}, 6);  // pulls the start of the content into the view
    // The pointer went 300 pixels past the start edge. The content follows, but by less than that.
    EXPECT_GT(scroll->content->anchoredPosition.x, 0.0f);
    EXPECT_LT(scroll->content->anchoredPosition.x, 300.0f);  // rubber-banded
    // Time for the spring to bring the content back. It may end up to one unit short of the edge.
    Step(60);
    EXPECT_NEAR(scroll->content->anchoredPosition.x, 0.0f, 1.0f);

    // The same drag again, now from the start edge. The small allowance is for float rounding.
    scroll->movementType = engine::UI::ScrollRect::MovementType::Clamped;
    Drag({500, 360}, {800, 360}, 6);
    EXPECT_LE(scroll->content->anchoredPosition.x, 0.001f);
}

TEST_F(ScrollTest, ADisabledScrollRectDoesNotMove) {
    auto* scroll = MakeScrollView(2400);
    // Switched off before the first Step, so the scroll rect is never active while the engine
    // runs.
    scroll->SetEnabled(false);
    Step();
    Drag({900, 360}, {600, 360}, 6);
    EXPECT_EQ(scroll->content->anchoredPosition.x, 0.0f);
}

TEST_F(ScrollTest, GridContentSizesItselfAndLaysCellsOutInRows) {
    // The width passed here doesn't matter, because the anchors set below stretch the content
    // across the view.
    auto* scroll = MakeScrollView(0);
    auto* content = scroll->content.get();
    scroll->vertical = true;
    scroll->horizontal = false;
    // Hangs from the view's top edge with the pivot there, so the content grows downwards when the
    // fitter changes its height.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    auto* grid = content->gameObject()->AddComponent<engine::UI::GridLayoutGroup>();
    grid->cellSize = {100, 80};
    grid->spacing = {10, 10};
    // In the order left, right, top, bottom, as the sums below show: 40 is taken off the width and
    // 10 is added at both ends of the height.
    grid->padding = {20, 20, 10, 10};
    auto* fitter = content->gameObject()->AddComponent<engine::UI::ContentSizeFitter>();
    fitter->verticalFit = engine::UI::ContentSizeFitter::FitMode::PreferredSize;
    std::vector<engine::RectTransform*> cells;
    for (int i = 0; i < 11; ++i)
        cells.push_back(MakeElement<engine::RectTransform>("Cell", content->transform(), {1, 1}));
    Step();
    // 600 wide: (600 - 40 + 10) / 110 = 5 columns; 11 cells make 3 rows.
    EXPECT_EQ(grid->GridSize(11), engine::Vector2Int(5, 3));
    EXPECT_FLOAT_EQ(content->size().y, 10 + 3 * 80 + 2 * 10 + 10);
    // The cells were made 1 x 1, so this shows that the grid sets their size.
    EXPECT_EQ(cells[0]->size(), Vector2(100, 80));
    // Cell 6 is the second of the second row: 20 + 110 from the left, 10 + 90 from the top.
    Vector2 at = cells[6]->LocalPositionInParent();
    // Both `at` and this rectangle are measured from the content's pivot, so their difference is
    // the distance from the content's edge. Half a cell is taken off because a cell's pivot is at
    // its centre.
    engine::Rect c = content->rect();
    EXPECT_FLOAT_EQ(at.x - cells[6]->size().x * 0.5f - c.xMin(), 130.0f);
    EXPECT_FLOAT_EQ(c.yMax() - (at.y + cells[6]->size().y * 0.5f), 100.0f);
}

TEST_F(ScrollTest, HorizontalLayoutPlacesChildrenWithPaddingAndSpacing) {
    auto* canvas = MakeCanvas();
    auto* row = MakeElement("Row", canvas->transform(), {500, 100});
    auto* group = row->gameObject()->AddComponent<engine::UI::HorizontalLayoutGroup>();
    group->padding = {10, 10, 5, 5};
    group->spacing = 20;
    // Without forced expansion the children keep their own sizes, and the alignment decides where
    // the spare room goes.
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    group->childAlignment = engine::UI::TextAnchor::MiddleLeft;
    auto* a = MakeElement("A", row->transform(), {100, 50});
    auto* b = MakeElement("B", row->transform(), {60, 90});
    Step();
    // Taking off half of A's width turns its centre into its left edge: -240, which is the row's
    // edge at -250 plus 10 of padding.
    EXPECT_FLOAT_EQ(a->LocalPositionInParent().x - 50.0f, -250.0f + 10.0f);
    EXPECT_FLOAT_EQ(b->LocalPositionInParent().x - 30.0f, -250.0f + 10.0f + 100.0f + 20.0f);
    EXPECT_FLOAT_EQ(a->LocalPositionInParent().y, 0.0f);  // middle aligned
    // Widths add up to 200 with spacing and padding. The height is that of the tallest child, 90,
    // plus 10 of padding.
    EXPECT_EQ(group->PreferredSize(), Vector2(10 + 100 + 20 + 60 + 10, 5 + 90 + 5));
}

// Adds five pages and the snapping component to the scroll view. Tests set StartingScreen first
// and then enable the component.
class PageSnapTest : public ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        scroll = MakeScrollView(0);
        snap = scroll->gameObject()->AddComponent<engine::UI::HorizontalScrollSnap>();
        // Off while the pages are added, and left off so that a test can still choose the starting
        // page.
        snap->SetEnabled(false);
        for (int i = 0; i < 5; ++i)
            MakeElement("Page" + std::to_string(i), scroll->content->transform(), {100, 100});
        snap->OnSelectionChangeEndEvent.AddListener([this](int page) { settled.push_back(page); });
    }
    // The page whose centre is at the view's centre, from laid-out positions.
    float ContentX() const { return scroll->content->anchoredPosition.x; }
    engine::UI::ScrollRect* scroll = nullptr;
    engine::UI::HorizontalScrollSnap* snap = nullptr;
    // Pages reported by the end-of-selection event, in order and with repeats.
    std::vector<int> settled;
};

TEST_F(PageSnapTest, StartsOnItsStartingPageAndGlidesToARequestedPage) {
    snap->StartingScreen = 3;
    snap->SetEnabled(true);
    Step();
    EXPECT_EQ(snap->CurrentPage(), 3);
    // The starting page is in place after one Step, without a glide. Pages are 600 apart, the
    // width of the view, although they were made 100 wide.
    EXPECT_FLOAT_EQ(ContentX(), -3 * 600.0f);
    snap->GoToScreen(1);
    Step();
    EXPECT_TRUE(snap->isMoving());
    Step(60);
    EXPECT_FALSE(snap->isMoving());
    EXPECT_EQ(snap->CurrentPage(), 1);
    EXPECT_FLOAT_EQ(ContentX(), -600.0f);
    // Just the requested page is reported. Starting on page 3 raised no event.
    EXPECT_EQ(settled, (std::vector<int>{1}));
    snap->GoToScreen(99);  // clamped to the last page
    Step(60);
    EXPECT_EQ(snap->CurrentPage(), 4);
}

TEST_F(PageSnapTest, AShortSwipeTurnsOnePageAndATinyOneStays) {
    snap->StartingScreen = 0;
    snap->SetEnabled(true);
    Step();
    // A tenth of the view is 60 pixels, so this swipe turns the page and the 30-pixel one below
    // doesn't.
    Drag({700, 360}, {620, 360}, 4);  // 80 px of a 600 px view: more than a tenth
    Step(60);
    EXPECT_EQ(snap->CurrentPage(), 1);
    EXPECT_FLOAT_EQ(ContentX(), -600.0f);
    Drag({700, 360}, {670, 360}, 3);  // 30 px: stays
    Step(60);
    EXPECT_EQ(snap->CurrentPage(), 1);
    // The second 1 comes from the tiny swipe: settling back on the same page raises the event too.
    EXPECT_EQ(settled, (std::vector<int>{1, 1}));
    // Switched off, a swipe just scrolls freely.
    snap->SetEnabled(false);
    Drag({700, 360}, {620, 360}, 4);
    Step(60);
    // The swipe started from page 1 at -600. With snapping off nothing pulls the content back
    // there.
    EXPECT_NE(ContentX(), -600.0f);
}

}  // namespace
