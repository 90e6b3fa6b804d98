// Slider: a value between minValue and maxValue set by pressing or dragging along it; it stretches
// its fill rectangle and moves its handle to show the value.
#pragma once

#include "engine/ui/Selectable.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace engine::UI {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float normalized) {
        SetValue(Mathf::LerpUnclamped(minValue, maxValue, normalized));
    }

    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void Fields(FieldVisitor& v) override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    float ClampValue(float v) const;
    float value_ = 0.0f;
};

}  // namespace engine::UI
