// MarkController: making, showing, hiding and removing the stage's marks.
#include "game/rewards/MarkController.h"

void MarkController::Fields(engine::FieldVisitor& v) {
    Singleton::Fields(v);
    MARVASK_FIELD(v, root);
    MARVASK_FIELD(v, markSetting);
    MARVASK_FIELD(v, markArea);
}
void MarkController::Init() {}
void MarkController::ActiveMark(bool) {}
void MarkController::RemoveMark() {}
void MarkController::ShowMarks() {}
void MarkController::HideMarks() {}
