// Hides the skip button for a robot never assembled or skipped.
#include "game/assembly/CheckSkipEnableBehaviour.h"

#include "game/data/DataManager.h"
#include "game/data/UserManager.h"

void CheckSkipEnableBehaviour::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, SkipButton);
}

void CheckSkipEnableBehaviour::Init(int id) {
    DataManager* data = DataManager::Instance;
    UserManager* user = UserManager::Instance;
    const CharacterData row = data ? data->GetCharacterDataById(id) : CharacterData{};
    // Without the save there is no proof of an earlier assembly, so the button stays hidden.
    const bool assembledBefore = user && user->IsHaveSkip(row.id);
    if (!assembledBefore && SkipButton) SkipButton->SetActive(false);
}
