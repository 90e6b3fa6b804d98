// The hub's model views' shared set-up.
#include "game/select/ShowcaseModelView.h"

#include "engine/core/GameObject.h"
#include "game/world/SelectMapConverter.h"

// Collects a model's physics and animation links and uses them to hold it still on its showcase.
// Subclasses call TakeLinks from Awake and Stand from Init, in that order, because Stand skips
// whichever link is null.
void ShowcaseModelView::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, characterBehaviour);
    MARVASK_FIELD(v, runtimeAnimatorController);
    MARVASK_FIELD(v, rb);
    MARVASK_FIELD(v, characterCollider);
    MARVASK_FIELD(v, animator);
}

void ShowcaseModelView::TakeLinks(engine::Animator* found) {
    rb = GetComponent<engine::Rigidbody>();
    characterCollider = GetComponent<engine::Collider>();
    animator = found;
}

void ShowcaseModelView::Stand(CharacterData row, const SelectScenePositionData& pos) {
    characterData = std::move(row);
    if (rb) rb->useGravity = false;
    if (characterCollider) characterCollider->SetEnabled(false);
    // With no hub controller set, the animator keeps the one it already has.
    if (animator && runtimeAnimatorController) animator->runtimeAnimatorController = runtimeAnimatorController;
    PlaceOnShowcase(transform(), pos);
}
