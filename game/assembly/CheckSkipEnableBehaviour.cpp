// Hides the skip button for a robot never assembled or skipped.
#include "game/assembly/CheckSkipEnableBehaviour.h"

#include "game/data/DataManager.h"
#include "game/data/UserManager.h"

void CheckSkipEnableBehaviour::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, SkipButton);
}

void CheckSkipEnableBehaviour::Init(int) {}
