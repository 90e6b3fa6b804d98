// Drag events of the primary pointer.
#include "game/touch/TouchDragBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace Pellix::Touch {

// Turns the held pointer into drag events. The press asks the gate whether the drag counts, and
// that answer, kept in one flag, governs the moves until the release. With a gate the flag is the
// gate's own isDrag, so a change made there in mid-drag takes effect on the next move.
void TouchDragBehaviour::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, touchController);
    MARVASK_FIELD(v, downPosition);
}

bool& TouchDragBehaviour::DragFlag() {
    if (::TouchController* gate = touchController.get()) return gate->isDrag;
    return ungatedDrag_;
}

engine::Vector3 TouchDragBehaviour::PointerPosition() const {
    return {engine::Input::pointerPosition(), 0.0f};
}

engine::Vector3 TouchDragBehaviour::ToWorld(engine::Vector3 screen) {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

void TouchDragBehaviour::Update() {
    // Independent and in this order: the press frame runs the move step too.
    if (engine::Input::pointerDown()) DragStart();
    if (engine::Input::pointerHeld()) DragMove();
    if (engine::Input::pointerUp()) DragEnd();
}

void TouchDragBehaviour::DragStart() {
    ::TouchController* gate = touchController.get();
    if (!gate || gate->CanDrag()) {
        DragFlag() = true;
        downPosition = PointerPosition();
        if (OnTouchDragDown.HasListeners()) OnTouchDragDown.Invoke();
    } else {
        // Both flags start out true, so a refused press must clear its flag or the moves would
        // still be reported.
        DragFlag() = false;
    }
}

void TouchDragBehaviour::DragMove() {
    if (!DragFlag()) return;
    engine::Vector3 a = ToWorld(PointerPosition());
    // Both points go through the current camera, so in an orthographic view a listener that pans
    // the camera does not distort the offset. A press at world x 5 with the pointer now at 3 gives
    // +2.
    engine::Vector3 b = ToWorld(downPosition);
    if (OnTouchDragMove.HasListeners()) OnTouchDragMove.Invoke(b - a);
}

void TouchDragBehaviour::DragEnd() {
    DragFlag() = false;
    // Raised for a refused drag as well.
    if (OnTouchDragUp.HasListeners()) OnTouchDragUp.Invoke();
}

}  // namespace Pellix::Touch
