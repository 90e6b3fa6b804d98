// The robot model on its showcase.
#include "game/select/SelectCharacterConverter.h"

#include "engine/core/GameObject.h"
#include "game/world/SelectMapConverter.h"
#include "game/playmode/PlayerInputKey.h"
#include "game/playmode/PlayerInputMovement.h"
#include "game/playmode/PlayerInputs.h"
#include "game/playmode/Robot.h"

void SelectCharacterConverter::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, characterBehaviour);
    MARVASK_FIELD(v, runtimeAnimatorController);
    MARVASK_FIELD(v, rb);
    MARVASK_FIELD(v, characterCollider);
    MARVASK_FIELD(v, animator);
}

void SelectCharacterConverter::Awake() {
    rb = GetComponent<engine::Rigidbody>();
    characterCollider = GetComponent<engine::Collider>();
    animator = GetComponentInChildren<engine::Animator>(true);
}

void SelectCharacterConverter::Init(CharacterData row, SelectScenePositionData pos) {
    characterData = std::move(row);
    if (rb) rb->useGravity = false;
    if (characterCollider) characterCollider->SetEnabled(false);
    if (animator && runtimeAnimatorController) animator->runtimeAnimatorController = runtimeAnimatorController;
    PlaceOnShowcase(transform(), pos);
    SetComponent();
    GetMats();
}

void SelectCharacterConverter::SetAnimator(bool isHave) {
    if (animator) animator->SetEnabled(isHave);
}

void SelectCharacterConverter::SetComponent() {
    if (auto* robot = GetComponent<Robot>()) robot->SetEnabled(false);
    if (auto* inputs = GetComponent<PlayerInputs>()) inputs->SetEnabled(false);
    if (auto* key = GetComponent<PlayerInputKey>()) key->SetEnabled(false);
    if (auto* movement = GetComponent<PlayerInputMovement>()) movement->SetEnabled(false);
}

void SelectCharacterConverter::GetMats() {
    if (!characterBehaviour) return;
    characterBehaviour->Init();
    SetLayer();
}

// Each part goes to its UI layer and casts no shadow.
void SelectCharacterConverter::SetLayer() {
    if (!characterBehaviour) return;
    for (const CharacterBehaviour::Step& step : characterBehaviour->steps) {
        for (const auto& piece : step.pieces) {
            if (!piece) continue;
            piece->OnUI();
            piece->ShadowOff();
        }
    }
}
