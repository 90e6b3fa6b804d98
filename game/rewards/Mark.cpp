// Mark: set-up, taps, following the carrier, showing and hiding.
#include "game/rewards/Mark.h"

void Mark::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, root);
    MARVASK_FIELD(v, markButton);
    MARVASK_FIELD(v, markImage);
    MARVASK_FIELD(v, lockImage);
    MARVASK_FIELD(v, reActiveEffect);
    MARVASK_FIELD(v, useArea);
    MARVASK_FIELD(v, markArea);
    MARVASK_FIELD(v, animator);
    MARVASK_FIELD(v, isInited);
    MARVASK_FIELD(v, distTxtMaxDist);
    MARVASK_FIELD(v, time);
}
void Mark::Init(MarkableRef carrier, engine::RectTransform* area) {
    markable = carrier;
    markArea = area;
}
void Mark::ClickMark() {}
void Mark::UnlockMark() {}
void Mark::MarkableRegist() {}
void Mark::RemoveMark() {}
void Mark::DrawMark() {}
void Mark::Show() {}
void Mark::Hide() {}
void Mark::ReActiveMark() {}
