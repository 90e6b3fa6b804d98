// SwipeScrollStretch: pads the list content so that its first and last entries can stand in the
// middle of the canvas, and pads again whenever the canvas changes size.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

class SwipeScrollStretch : public engine::Behaviour {
public:
    enum class Type { Horizontal = 0, Vertial = 1 };

    Type type = Type::Horizontal;
    engine::Ref<engine::UI::LayoutGroup> layoutGroup;
    engine::Ref<engine::Canvas> canvas;
    engine::Vector2 itemSize{0.0f};
    bool isApply = false;
    engine::Ref<engine::RectTransform> canvasRt;
    engine::Vector2 lastRect{0.0f};

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    // Applies only when the canvas size changed since the last application.
    void Refresh();
    void Apply();

private:
    engine::Vector2 CanvasSize() const;
};
