// Layout groups, size fitters and layout elements.
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ComponentLookup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::UI {

// Reads the enum value as a cell in a three-by-three grid: the remainder by 3 is the column, the
// quotient the row from the top. MiddleRight is 5, so x = 2 * 0.5 = 1 and y = 1 - 1 * 0.5 = 0.5.
// Renumbering TextAnchor would break this.
Vector2 AlignmentFactors(TextAnchor anchor) {
    int i = static_cast<int>(anchor);
    float x = (i % 3) * 0.5f;
    float y = 1.0f - (i / 3) * 0.5f;
    return {x, y};
}

void LayoutElement::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, ignoreLayout);
    MARVASK_FIELD(v, preferredWidth);
    MARVASK_FIELD(v, preferredHeight);
}

void LayoutGroup::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, padding);
    MARVASK_FIELD(v, childAlignment);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (!child->activeSelf()) continue;
        auto* rt = RectTransform::Of(child);
        if (!rt) continue;
        auto* element = ui_lookup::Get<LayoutElement>(child);
        // A disabled LayoutElement has no say, so its ignoreLayout flag doesn't exclude the child.
        if (element && element->enabled() && element->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Anchors the child to the left or top edge, then turns an edge position into a pivot position.
// Position 10, size 100 and pivot 0.5 give 60 on x and -60 on y, since anchored y grows upward
// while position runs downward.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position, float size) {
    if (axis == 0) {
        child->anchorMin.x = child->anchorMax.x = 0.0f;
        child->sizeDelta.x = size;
        child->anchoredPosition.x = position + size * child->pivot.x;
    } else {
        child->anchorMin.y = child->anchorMax.y = 1.0f;
        child->sizeDelta.y = size;
        child->anchoredPosition.y = -position - size * (1.0f - child->pivot.y);
    }
}

// Later sources override earlier ones: the current size, then an enabled layout group or, if there
// is none, an enabled graphic, and finally an enabled LayoutElement. The last two work per axis,
// and a negative value leaves the size found so far. Row and column groups call back into this for
// their children, so nested groups are measured recursively.
Vector2 PreferredSizeOf(RectTransform* element) {
    Vector2 size = element->rect().size();
    GameObject* go = element->gameObject();
    if (auto* group = ui_lookup::Get<LayoutGroup>(go); group && group->enabled()) {
        size = group->PreferredSize();
    } else if (auto* graphic = ui_lookup::Get<Graphic>(go); graphic && graphic->enabled()) {
        Vector2 g = graphic->PreferredSize();
        if (g.x >= 0) size.x = g.x;
        if (g.y >= 0) size.y = g.y;
    }
    if (auto* e = ui_lookup::Get<LayoutElement>(go); e && e->enabled()) {
        if (e->preferredWidth >= 0) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0) size.y = e->preferredHeight;
    }
    return size;
}

// ---------------------------------------------------------------------------------------------
// Row and column
// ---------------------------------------------------------------------------------------------
void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    MARVASK_FIELD(v, spacing);
    MARVASK_FIELD(v, childControlWidth);
    MARVASK_FIELD(v, childControlHeight);
    MARVASK_FIELD(v, childForceExpandWidth);
    MARVASK_FIELD(v, childForceExpandHeight);
    MARVASK_FIELD(v, reverseArrangement);
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
    // axis_ is 0 for a row and 1 for a column, so it indexes the vectors and flag arrays directly
    // and one body serves both.
    int main = axis_, cross = 1 - axis_;
    bool control[2] = {childControlWidth, childControlHeight};
    Vector2 total(0);
    auto children = LayoutChildren();
    for (RectTransform* child : children) {
        Vector2 size = child->rect().size();
        Vector2 pref = PreferredSizeOf(child);
        for (int a = 0; a < 2; ++a)
            if (control[a]) size[a] = pref[a];
        // Sizes add up along the main axis, while the cross axis takes the largest. In a row,
        // widths 50 and 70 with spacing 10 come to 130 before padding.
        total[main] += size[main];
        total[cross] = std::max(total[cross], size[cross]);
    }
    if (!children.empty()) total[main] += spacing * static_cast<float>(children.size() - 1);
    total.x += static_cast<float>(padding.horizontal());
    total.y += static_cast<float>(padding.vertical());
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    if (children.empty()) return;
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    int main = axis_, cross = 1 - axis_;
    bool control[2] = {childControlWidth, childControlHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    Rect r = RectTransform::Of(gameObject())->rect();
    Vector2 available(r.width - padding.horizontal(), r.height - padding.vertical());
    // Offsets from the top-left corner (y measured downward) and alignment in the same reading.
    Vector2 start(static_cast<float>(padding.left), static_cast<float>(padding.top));
    Vector2 align = AlignmentFactors(childAlignment);
    // AlignmentFactors counts y from the bottom but positions here run downward, so an upper
    // anchor's 1 becomes 0.
    align.y = 1.0f - align.y;

    auto n = static_cast<float>(children.size());
    std::vector<Vector2> sizes;
    float total = spacing * (n - 1.0f);
    for (RectTransform* child : children) {
        Vector2 size = child->rect().size();
        Vector2 pref = PreferredSizeOf(child);
        if (control[main]) size[main] = pref[main];
        // Children don't share the cross axis, so an expanded one takes the whole available span.
        if (control[cross]) size[cross] = expand[cross] ? available[cross] : pref[cross];
        sizes.push_back(size);
        total += size[main];
    }
    // Negative when the children overflow; both branches below are then skipped and the children
    // run on from the padding edge.
    float extra = available[main] - total;
    float slotExtra = 0.0f;
    float cursor = start[main];
    // Spare space goes one of three ways. With 90 units and three children, controlled children
    // grow by 30 each, uncontrolled ones keep their size in slots 30 larger, and without expansion
    // the whole run shifts by its alignment, 45 when centred.
    if (extra > 0 && expand[main]) {
        if (control[main]) {
            for (auto& s : sizes) s[main] += extra / n;
        } else {
            slotExtra = extra / n;
        }
    } else if (extra > 0) {
        cursor += extra * align[main];
    }
    for (size_t i = 0; i < children.size(); ++i) {
        Vector2 size = sizes[i];
        float crossPos = start[cross] + (available[cross] - size[cross]) * align[cross];
        // Alignment also places a child within its enlarged slot: 30 extra units and centre
        // alignment start it 15 further in, while the cursor still advances by the full slot.
        SetChildAlongAxis(children[i], main, cursor + slotExtra * align[main], size[main]);
        SetChildAlongAxis(children[i], cross, crossPos, size[cross]);
        cursor += size[main] + slotExtra + spacing;
    }
}

// ---------------------------------------------------------------------------------------------
// Grid
// ---------------------------------------------------------------------------------------------
void GridLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    MARVASK_FIELD(v, cellSize);
    MARVASK_FIELD(v, spacing);
    MARVASK_FIELD(v, startCorner);
    MARVASK_FIELD(v, startAxis);
    MARVASK_FIELD(v, constraint);
    MARVASK_FIELD(v, constraintCount);
}

// Divisions round up: 7 children in 3 columns need (7 + 3 - 1) / 3 = 3 rows. Both results are at
// least 1, even with no children, so SetLayout can divide by them.
Vector2Int GridLayoutGroup::GridSize(int n) const {
    int count = std::max(1, constraintCount);
    int cols = 1, rows = 1;
    int total = std::max(n, 1);
    if (constraint == Constraint::FixedColumnCount) {
        cols = count;
        rows = (n + cols - 1) / cols;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        cols = (n + rows - 1) / rows;
    } else {
        Rect r = RectTransform::Of(gameObject())->rect();
        if (startAxis == Axis::Horizontal) {
            // A row has one gap fewer than it has cells, so one spacing is added before dividing.
            // An inner width of 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns.
            // The small addend keeps float rounding from losing an exact fit.
            float w = r.width - padding.horizontal() + spacing.x + 0.001f;
            // Capped at the child count, so a wide rectangle with few children reserves no empty
            // columns and the alignment acts on the occupied ones.
            cols = std::clamp(static_cast<int>(std::floor(w / (cellSize.x + spacing.x))), 1, total);
            rows = (n + cols - 1) / cols;
        } else {
            float h = r.height - padding.vertical() + spacing.y + 0.001f;
            rows = std::clamp(static_cast<int>(std::floor(h / (cellSize.y + spacing.y))), 1, total);
            cols = (n + rows - 1) / rows;
        }
    }
    return {std::max(cols, 1), std::max(rows, 1)};
}

Vector2 GridLayoutGroup::PreferredSize() {
    int n = static_cast<int>(LayoutChildren().size());
    Vector2Int grid = GridSize(n);
    if (constraint == Constraint::Flexible && startAxis == Axis::Horizontal && n > 0) {
        // Width prefers a square arrangement; height follows the columns that fit now.
        int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        float width = padding.horizontal() + cols * cellSize.x + (cols - 1) * spacing.x;
        float height = padding.vertical() + grid.y * cellSize.y + (grid.y - 1) * spacing.y;
        return {width, height};
    }
    // GridSize reports one column and one row even when empty, so without this case an empty grid
    // would ask for a whole cell.
    if (n == 0) return {static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical())};
    return {padding.horizontal() + grid.x * cellSize.x + (grid.x - 1) * spacing.x,
            padding.vertical() + grid.y * cellSize.y + (grid.y - 1) * spacing.y};
}

void GridLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    Vector2Int grid = GridSize(n);
    Rect r = RectTransform::Of(gameObject())->rect();
    Vector2 available(r.width - padding.horizontal(), r.height - padding.vertical());
    Vector2 required(grid.x * cellSize.x + (grid.x - 1) * spacing.x,
                     grid.y * cellSize.y + (grid.y - 1) * spacing.y);
    Vector2 align = AlignmentFactors(childAlignment);
    align.y = 1.0f - align.y;
    // The grid is aligned as one block, based on its full columns and rows, so a partly filled
    // last line isn't centred on its own.
    Vector2 start(padding.left + (available.x - required.x) * align.x,
                  padding.top + (available.y - required.y) * align.y);
    bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // Child 4 lands in column 1, row 1 when rows of 3 are filled first, and in column 2, row 0
        // when columns of 2 are.
        int x = startAxis == Axis::Horizontal ? i % grid.x : i / grid.y;
        int y = startAxis == Axis::Horizontal ? i / grid.x : i % grid.y;
        // Mirroring the index changes the fill direction but not the block's place: with 3
        // columns, column 0 becomes 2.
        if (flipX) x = grid.x - 1 - x;
        if (flipY) y = grid.y - 1 - y;
        SetChildAlongAxis(children[i], 0, start.x + x * (cellSize.x + spacing.x), cellSize.x);
        SetChildAlongAxis(children[i], 1, start.y + y * (cellSize.y + spacing.y), cellSize.y);
    }
}

// ---------------------------------------------------------------------------------------------
// Size fitter
// ---------------------------------------------------------------------------------------------
void ContentSizeFitter::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, horizontalFit);
    MARVASK_FIELD(v, verticalFit);
}

void ContentSizeFitter::SetLayout() {
    auto* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    // Measured once before either axis changes, so the height applied below doesn't reflect the
    // newly fitted width.
    Vector2 preferred = PreferredSizeOf(rt);
    if (horizontalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectAxis::Horizontal, preferred.x);
    if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(RectAxis::Vertical, preferred.y);
}

}  // namespace engine::UI
