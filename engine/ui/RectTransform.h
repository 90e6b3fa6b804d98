// RectTransform: the rectangle of a UI element, placed inside its parent's rectangle by anchors,
// pivot, anchored position and size delta (or the equivalent offsets from the anchors).
//
// Every GameObject keeps its ordinary Transform; a RectTransform is an extra component that the UI
// layout pass (UiSystem::OnLayout) uses to write the Transform's local x and y each frame. A move
// of the Transform made in code (a pool placing an item, a tween) is adopted into
// anchoredPosition at the next layout pass, so both ways of moving an element keep working.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class RectTransform final : public Component {
public:
    // Normalised corners of the parent's rectangle the element's corners hang from.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point of the element (normalised within it) placed at the anchored position.
    Vector2 pivot{0.5f, 0.5f};
    // Pivot position relative to the anchors' reference point.
    Vector2 anchoredPosition{0.0f, 0.0f};
    // Size minus the distance between the anchors (the size itself when both anchors meet).
    Vector2 sizeDelta{100.0f, 100.0f};

    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1.0f) - pivot); }
    // Each moves one corner and keeps the other in place.
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Anchors at the parent's corners with zero offsets: fills the parent.
    void Stretch();

    // The rectangle in the element's own space (the pivot is the origin).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // The parent element's rectangle (its own space); a root element's is its canvas's size.
    Rect parentRect() const;
    // The local x, y the layout pass gives the Transform.
    Vector2 LocalPositionInParent() const;

    // Keeps the anchors and sets the size along one axis.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // Corners in the element's own space and in world space, clockwise from the lower left:
    // lower-left, upper-left, upper-right, lower-right. World space of an overlay canvas is
    // screen pixels.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // World-space box around the corners.
    Bounds worldBounds() const;
    // The element's rectangle in world x, y (the corners' extent).
    Rect WorldRect() const;
    // Whether a world point (x, y; z is ignored after projection) falls inside the rectangle.
    bool ContainsWorldPoint(Vector3 world) const;
    // The world point in the element's own space.
    Vector2 WorldToLocal(Vector3 world) const;

    // Writes the Transform's local x, y (adopting a move made in code since the last call).
    void ApplyToTransform();

    // The RectTransform of the parent object, or nullptr.
    RectTransform* parentRectTransform() const;
    // The object's RectTransform, or nullptr (a quick look-up by exact type).
    static RectTransform* Of(const GameObject* object);

    void Fields(FieldVisitor& v) override;

    // Set by the canvas for its own (root) rectangle: the size a root element's parent rect has.
    Vector2 rootSize{0.0f, 0.0f};

private:
    Vector2 placed_{0.0f, 0.0f};
    bool placedValid_ = false;
};

}  // namespace engine
