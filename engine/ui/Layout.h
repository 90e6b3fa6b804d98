// Automatic layout: layout groups place their children in a row, a column or a grid (padding,
// spacing, cell size, alignment); a ContentSizeFitter sizes an element to what its layout group
// or graphic prefers; LayoutElement overrides a child's preferred size or leaves it out.
// The UI pass runs fitters bottom-up, then groups top-down, once per frame before drawing.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace engine::UI {

// Left, right, top, bottom insets in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    void Fields(FieldVisitor& v) {
        MARVASK_FIELD(v, left);
        MARVASK_FIELD(v, right);
        MARVASK_FIELD(v, top);
        MARVASK_FIELD(v, bottom);
    }
    bool operator==(const RectOffset&) const = default;
};

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
// 0, 0.5 or 1 along x (left to right) and y (bottom to top) for an anchor.
Vector2 AlignmentFactors(TextAnchor anchor);

class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    // Negative: not set.
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    void Fields(FieldVisitor& v) override;
};

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Fields(FieldVisitor& v) override;
    // The children it arranges: active, with a RectTransform, not ignoring layout; in child order.
    std::vector<RectTransform*> LayoutChildren() const;
    // The size the group needs for its children.
    virtual Vector2 PreferredSize() = 0;
    // Places and sizes the children inside the group's rectangle.
    virtual void SetLayout() = 0;

protected:
    // Puts a child at `position` (from the group's top-left corner, y downward) with `size`.
    static void SetChildAlongAxis(RectTransform* child, int axis, float position, float size);
};

// Preferred size of one element: its LayoutElement, else its graphic's preference, else its size.
Vector2 PreferredSizeOf(RectTransform* element);

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    // With control, the group sets children's sizes (their preferred size, grown by force-expand);
    // without, children keep their own sizes and force-expand spreads the free space between them.
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void Fields(FieldVisitor& v) override;
    Vector2 PreferredSize() override;
    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}

private:
    int axis_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Fields(FieldVisitor& v) override;
    Vector2 PreferredSize() override;
    void SetLayout() override;
    // Columns and rows for n children in the current rectangle.
    Vector2Int GridSize(int childCount) const;
};

class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained = 0, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fields(FieldVisitor& v) override;
    // Sizes the element on the axes it fits.
    void SetLayout();
};

// Clips the graphics below it to its rectangle (drawing and pointer hits), e.g. a scroll viewport.
class RectMask2D : public Behaviour {};

}  // namespace engine::UI
