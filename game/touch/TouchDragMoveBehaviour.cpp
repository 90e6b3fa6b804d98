// Drag-move subscribers.
#include "game/touch/TouchDragMoveBehaviour.h"

#include "engine/core/Transform.h"
#include "game/touch/TouchDragBehaviour.h"

namespace Pellix::Touch {

// Links an object to the global drag events: the press records where it stands, and each move
// hands the subclass that start plus the whole offset since the press. Nothing is added up from
// frame to frame.
void TouchDragMoveBehaviour::OnEnable() {
    TouchDragBehaviour::OnTouchDragDown.Add(this, &TouchDragMoveBehaviour::HandlerDragDown);
    TouchDragBehaviour::OnTouchDragMove.Add(this, &TouchDragMoveBehaviour::HandlerDragMove);
    TouchDragBehaviour::OnTouchDragUp.Add(this, &TouchDragMoveBehaviour::HandlerDragUp);
}

// The events are static and can outlive this object, so each Add in OnEnable needs its Remove
// here.
void TouchDragMoveBehaviour::OnDisable() {
    TouchDragBehaviour::OnTouchDragDown.Remove(this, &TouchDragMoveBehaviour::HandlerDragDown);
    TouchDragBehaviour::OnTouchDragMove.Remove(this, &TouchDragMoveBehaviour::HandlerDragMove);
    TouchDragBehaviour::OnTouchDragUp.Remove(this, &TouchDragMoveBehaviour::HandlerDragUp);
}

void TouchDragMoveBehaviour::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, startPosition);
}

void TouchDragMoveBehaviour::HandlerDragDown() {
    // Recorded before DragDown, so the subclass can already use it there.
    startPosition = transform()->position();
    DragDown();
}

void TouchDragMoveBehaviour::HandlerDragMove(engine::Vector3 movePosition) {
    // A start at x 4 with an offset of 2 gives 6, wherever the object is by now.
    DragMove(startPosition, startPosition + movePosition);
}

void TouchDragMoveBehaviour::HandlerDragUp() {
    DragUp();
}

}  // namespace Pellix::Touch
