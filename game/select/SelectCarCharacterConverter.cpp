// The car model on a showcase.
#include "game/select/SelectCarCharacterConverter.h"

#include "engine/core/GameObject.h"
#include "game/world/SelectMapConverter.h"

void SelectCarCharacterConverter::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, characterBehaviour);
    MARVASK_FIELD(v, runtimeAnimatorController);
    MARVASK_FIELD(v, rb);
    MARVASK_FIELD(v, characterCollider);
    MARVASK_FIELD(v, animator);
}

void SelectCarCharacterConverter::Awake() {
    rb = GetComponent<engine::Rigidbody>();
    characterCollider = GetComponent<engine::Collider>();
    animator = GetComponent<engine::Animator>();
}

void SelectCarCharacterConverter::Init(CharacterData row, SelectScenePositionData pos) {
    characterData = std::move(row);
    if (rb) rb->useGravity = false;
    if (characterCollider) characterCollider->SetEnabled(false);
    if (animator && runtimeAnimatorController) animator->runtimeAnimatorController = runtimeAnimatorController;
    PlaceOnShowcase(transform(), pos);
    if (characterBehaviour) characterBehaviour->Init();
}
