// MarkArrowBehaviour: a small arrow on a mark's rim that points where the carrier really is when it
// lies outside the mark area (off screen or behind the camera) and the mark waits at the area's
// edge; hidden while the mark stands over its carrier. It may also circle the mark (`movement`).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/rewards/IMarkable.h"

class Mark;

class MarkArrowBehaviour : public engine::Behaviour {
public:
    // Screen pixels between the carrier's point and the mark below which the arrow hides.
    static constexpr float kShowDistance = 24.0f;

    // Distance of the arrow from the mark's centre, in the mark's local units.
    float moveSpeed = 110.0f;
    // Degrees per physics step (× 10 × step time) the arrow circles the mark; 0 keeps it still.
    float movement = 0.0f;
    MarkableRef markable;
    engine::Ref<Mark> mark;
    // The arrow picture, shown only while it points somewhere.
    engine::Ref<engine::GameObject> arrow;
    float dirX = 0.0f;
    float dirY = 0.0f;
    float degree = 0.0f;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate() override;
    // After the mark has been placed for the frame: aims and places the arrow.
    void LateUpdate() override;

    void Init(MarkableRef carrier, Mark* owner);
    // The heading step: the direction from the mark to its carrier's screen point; false when the
    // mark stands over it.
    bool Uptate();
};
