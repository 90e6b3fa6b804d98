// ScrollRect: moves its content node inside a viewport by dragging, keeps moving after release
// (inertia) and springs back or clamps at the content's edges. Disable the component to freeze it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace engine::UI {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    // The visible area; the scroll view's own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    // Share of the speed kept after one second.
    float decelerationRate = 0.135f;
    UiEvent<Vector2> onValueChanged;

    // Content speed in canvas units per second.
    Vector2 velocity{0.0f};
    bool dragging() const { return dragging_; }
    // Set by a controller that moves the content itself (a page snapper): no inertia or springs.
    bool externallyDriven = false;

    // 0..1 per axis: 0 shows the left/bottom end of the content, 1 the right/top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    void StopMovement() { velocity = {0, 0}; }
    // Content rectangle in the viewport's space.
    Rect ContentRectInView() const;
    Rect ViewRect() const;
    RectTransform* viewRect() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    bool LocalCursor(const PointerEventData& e, Vector2& out) const;

    bool dragging_ = false;
    Vector2 pointerStartLocal_{0};
    Vector2 contentStartPosition_{0};
    Vector2 previousPosition_{0};
};

}  // namespace engine::UI
