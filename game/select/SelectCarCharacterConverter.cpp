// The car model on a showcase.
#include "game/select/SelectCarCharacterConverter.h"

#include "engine/core/GameObject.h"

// Links the car's parts at Awake, then places the model and runs its behaviour's own set-up, if it
// has one.
void SelectCarCharacterConverter::Awake() { TakeLinks(GetComponent<engine::Animator>()); }

void SelectCarCharacterConverter::Init(CharacterData row, SelectScenePositionData pos) {
    Stand(std::move(row), pos);
    if (characterBehaviour) characterBehaviour->Init();
}
