// PlaymodeCharacterTransform: the transform sequence.
#include "game/playmode/PlaymodeCharacterTransform.h"

#include "game/playmode/Robot.h"
#include "game/playmode/UICanvasPlayerInputs.h"

void PlaymodeCharacterTransform::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, uiCanvasPlayerInputs);
    MARVASK_FIELD(v, animator);
    MARVASK_FIELD(v, PanelVirtualButtonKey);
    MARVASK_FIELD(v, isChange);
}
void PlaymodeCharacterTransform::Init(engine::FreeLookCamera*, engine::GameObject*, Robot*) {}
engine::Coroutine PlaymodeCharacterTransform::ITransform(engine::Ref<engine::FreeLookCamera>,
                                                         engine::Ref<engine::GameObject>, engine::Ref<Robot>) {
    co_return;
}
