// Touch-state subscribers.
#include "game/touch/TouchStateBehaviour.h"

#include "game/touch/TouchBehaviour.h"

namespace Pellix::Touch {

// Ties the subclass's press and release handlers to the static pointer events while the object is
// enabled. Those events can outlive it, so each Add is matched by a Remove.
void TouchStateBehaviour::OnEnable() {
    TouchBehaviour::OnTouchDown.Add(this, &TouchStateBehaviour::HandlerTouchDown);
    TouchBehaviour::OnTouchUp.Add(this, &TouchStateBehaviour::HandlerTouchUp);
}

void TouchStateBehaviour::OnDisable() {
    TouchBehaviour::OnTouchDown.Remove(this, &TouchStateBehaviour::HandlerTouchDown);
    TouchBehaviour::OnTouchUp.Remove(this, &TouchStateBehaviour::HandlerTouchUp);
}

}  // namespace Pellix::Touch
