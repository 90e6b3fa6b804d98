// CharacterLineDrawBehaviour: a two-point line from its own object to a target, redrawn after the
// target has moved from where it was when the line was enabled.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

class CharacterLineDrawBehaviour : public engine::Behaviour {
public:
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::Transform> targetTransform;
    engine::Vector3 originPos{0.0f};

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnAfterFrame() override;
    void DrawLine();
};
