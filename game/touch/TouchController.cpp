// The touch gate.
#include "game/touch/TouchController.h"

#include "game/foundation/SystemUtil.h"

// Tests the pointer at the moment of the call, so CanTouch and CanDrag can change their answer
// during a gesture.
bool TouchController::IsTouch() const {
    return !Pellix::Util::SystemUtil::IsPointerOverLayers(overLayerMask);
}

void TouchController::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, isDrag);
    MARVASK_FIELD(v, isZoom);
    MARVASK_FIELD(v, overLayerMask);
}
