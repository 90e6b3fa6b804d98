// The robot model on its showcase.
#include "game/select/SelectCharacterConverter.h"

#include "engine/core/GameObject.h"
#include "game/playmode/PlayerInputKey.h"
#include "game/playmode/PlayerInputMovement.h"
#include "game/playmode/PlayerInputs.h"
#include "game/playmode/Robot.h"

// Prepares a robot model for display in stages: Awake collects the links, then Init places the
// model, switches off its play components and sets up its parts. Awake must come first, because
// placing works on the links it took. The animator is switched separately by the robot's cell,
// which knows whether the robot is owned.
void SelectCharacterConverter::Awake() { TakeLinks(GetComponentInChildren<engine::Animator>(true)); }

void SelectCharacterConverter::Init(CharacterData row, SelectScenePositionData pos) {
    Stand(std::move(row), pos);
    SetComponent();
    GetMats();
}

void SelectCharacterConverter::SetAnimator(bool isHave) {
    if (animator) animator->SetEnabled(isHave);
}

void SelectCharacterConverter::SetComponent() {
    // Each component is looked up and may be absent, so a model lacking some of them passes
    // through.
    if (auto* robot = GetComponent<Robot>()) robot->SetEnabled(false);
    if (auto* inputs = GetComponent<PlayerInputs>()) inputs->SetEnabled(false);
    if (auto* key = GetComponent<PlayerInputKey>()) key->SetEnabled(false);
    if (auto* movement = GetComponent<PlayerInputMovement>()) movement->SetEnabled(false);
}

void SelectCharacterConverter::GetMats() {
    if (!characterBehaviour) return;
    // The behaviour is initialised before SetLayer walks its steps and pieces.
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
