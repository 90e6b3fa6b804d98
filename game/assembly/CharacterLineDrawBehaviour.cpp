// The line between an object and its target.
#include "game/assembly/CharacterLineDrawBehaviour.h"

#include "engine/core/GameObject.h"

// Keeps a line renderer's two ends on this object and its target: enabling records the target's
// local position, and the after-frame step compares against that record before it draws.
void CharacterLineDrawBehaviour::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, targetTransform);
}

void CharacterLineDrawBehaviour::Awake() {
    lineRenderer = GetComponent<engine::LineRenderer>();
}

void CharacterLineDrawBehaviour::OnEnable() {
    if (targetTransform) originPos = targetTransform->localPosition();
    if (lineRenderer) lineRenderer->widthMultiplier = 0.02f;
}

void CharacterLineDrawBehaviour::OnAfterFrame() {
    if (!targetTransform) return;
    engine::Vector3 d = targetTransform->localPosition() - originPos;
    // A squared distance of 1e-10 is a move of 0.00001 units. originPos is not updated here, so
    // redrawing goes on while the target stays displaced.
    if (glm::dot(d, d) >= 1e-10f) DrawLine();
}

void CharacterLineDrawBehaviour::DrawLine() {
    if (!lineRenderer || !targetTransform) return;
    if (lineRenderer->positionCount() < 2) lineRenderer->SetPositionCount(2);
    lineRenderer->SetPosition(0, transform()->position());
    lineRenderer->SetPosition(1, targetTransform->position());
}
