// Press and release events of the primary pointer.
#include "game/touch/TouchBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace Pellix::Touch {

// Polls the pointer each frame and raises static events, so listeners need no reference to this
// component.
void TouchBehaviour::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, touchController);
}

void TouchBehaviour::Update() {
    if (engine::Input::pointerDown()) DragStart();
    if (engine::Input::pointerUp()) DragEnd();
}

void TouchBehaviour::DragStart() {
    ::TouchController* gate = touchController.get();
    if (gate && !gate->CanTouch()) return;
    if (OnTouchDown.HasListeners()) OnTouchDown.Invoke();
}

void TouchBehaviour::DragEnd() {
    // The gate is not asked here, so listeners can get a release whose press it refused.
    if (OnTouchUp.HasListeners()) OnTouchUp.Invoke();
}

}  // namespace Pellix::Touch
