// Rect transform maths: anchors, offsets, pivot, world corners and placing the Transform.
#include "engine/core/Transform.h"
#include "engine/ui/UiTestFixture.h"

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

class RectTransformTest : public test::UiTest {};

TEST_F(RectTransformTest, RectAndPositionFollowAnchorsPivotAndSizeDelta) {
    auto* canvas = MakeCanvas();
    auto* parent = MakeElement("Parent", canvas->transform(), {400, 200});
    auto* child = MakeElement("Child", parent->transform(), {0, 0});
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Vector2 expectedSize, expectedLocal;
    } cases[] = {
        // Point anchors in the middle: size is the size delta.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 60}, {50, 60}, {10, 20}},
        // Stretched over the parent with 10-unit insets on each side.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {380, 180}, {0, 0}},
        // Anchored to the top-left corner with the pivot there.
        {{0, 1}, {0, 1}, {0, 1}, {5, -5}, {30, 40}, {30, 40}, {-195, 95}},
        // Stretched horizontally along the bottom edge, pivot at the bottom.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 50}, {400, 50}, {0, -90}},
    };
    for (const auto& c : cases) {
        child->anchorMin = c.anchorMin;
        child->anchorMax = c.anchorMax;
        child->pivot = c.pivot;
        child->anchoredPosition = c.anchored;
        child->sizeDelta = c.sizeDelta;
        EXPECT_EQ(child->size(), c.expectedSize);
        EXPECT_EQ(child->LocalPositionInParent(), c.expectedLocal);
        EXPECT_EQ(child->rect().x, -c.pivot.x * c.expectedSize.x);
    }
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    auto* canvas = MakeCanvas();
    auto* parent = MakeElement("Parent", canvas->transform(), {400, 200});
    auto* child = MakeElement("Child", parent->transform(), {0, 0});
    child->Stretch();
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    EXPECT_EQ(child->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(child->offsetMax(), Vector2(-30, -40));
    EXPECT_EQ(child->size(), Vector2(360, 140));
    // Corners in the parent's space: x 10..370 of 400, y 20..160 of 200 (parent centred at 0).
    Vector2 at = child->LocalPositionInParent();
    EXPECT_FLOAT_EQ(at.x + child->rect().xMin(), -190.0f);
    EXPECT_FLOAT_EQ(at.x + child->rect().xMax(), 170.0f);
    EXPECT_FLOAT_EQ(at.y + child->rect().yMin(), -80.0f);
    EXPECT_FLOAT_EQ(at.y + child->rect().yMax(), 60.0f);
    // Moving the lower corner again leaves the upper one where it was.
    child->SetOffsetMin({0, 0});
    EXPECT_EQ(child->offsetMax(), Vector2(-30, -40));
}

TEST_F(RectTransformTest, WorldCornersAreScreenPixelsOnAnOverlayCanvas) {
    auto* canvas = MakeCanvas();
    auto* box = MakeElement("Box", canvas->transform(), {100, 50});
    box->anchorMin = box->anchorMax = {0, 0};
    box->pivot = {0, 0};
    box->anchoredPosition = {20, 30};
    Step();
    auto corners = box->GetWorldCorners();
    EXPECT_EQ(corners[0], Vector3(20, 30, 0));
    EXPECT_EQ(corners[1], Vector3(20, 80, 0));
    EXPECT_EQ(corners[2], Vector3(120, 80, 0));
    EXPECT_EQ(corners[3], Vector3(120, 30, 0));
    EXPECT_EQ(box->worldBounds().center, Vector3(70, 55, 0));
}

TEST_F(RectTransformTest, EdgeInsetsAndSizesWithCurrentAnchors) {
    auto* canvas = MakeCanvas();
    auto* parent = MakeElement("Parent", canvas->transform(), {400, 200});
    auto* child = MakeElement("Child", parent->transform(), {10, 10});
    child->SetInsetAndSizeFromParentEdge(engine::RectEdge::Right, 15, 50);
    Vector2 at = child->LocalPositionInParent();
    EXPECT_FLOAT_EQ(at.x + child->rect().xMax(), 200.0f - 15.0f);
    EXPECT_FLOAT_EQ(child->size().x, 50.0f);
    child->anchorMin.y = 0;
    child->anchorMax.y = 1;
    child->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, 120);
    EXPECT_FLOAT_EQ(child->size().y, 120.0f);
}

TEST_F(RectTransformTest, ATransformMoveMadeInCodeIsAdoptedByTheLayout) {
    auto* canvas = MakeCanvas();
    auto* box = MakeElement("Box", canvas->transform(), {100, 50}, {10, 10});
    Step();
    EXPECT_EQ(box->transform()->localPosition(), Vector3(10, 10, 0));
    box->transform()->SetLocalPosition({40, -20, 0});
    Step();
    EXPECT_EQ(box->anchoredPosition, Vector2(40, -20));
    EXPECT_EQ(box->transform()->localPosition(), Vector3(40, -20, 0));
    // And the anchored position still drives the Transform.
    box->anchoredPosition = {0, 0};
    Step();
    EXPECT_EQ(box->transform()->localPosition(), Vector3(0, 0, 0));
}

}  // namespace
