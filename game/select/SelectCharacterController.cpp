// The line-up's start.
#include "game/select/SelectCharacterController.h"

#include "engine/core/Debug.h"
#include "game/data/Statics.h"

// Starts the line-up in a fixed order: the spawner runs first, and only then is the snap list
// opened on its page.
void SelectCharacterController::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, characterSelectSpawner);
    MARVASK_FIELD(v, swipeScrollBehaviour);
    MARVASK_FIELD(v, swipeScroll);
}

void SelectCharacterController::Init() {
    selectCharacerImageConverters.clear();
    if (characterSelectSpawner) characterSelectSpawner->Init();
    else engine::Debug::LogError("SelectCharacterController: no spawner");
    // A stored id of 3 opens page 2; id 0 opens page 0.
    if (swipeScroll) swipeScroll->Init(InitialPage(Statics::CharacterId));
}
