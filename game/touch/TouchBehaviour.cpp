// Press and release events of the primary pointer.
#include "game/touch/TouchBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace Pellix::Touch {

void TouchBehaviour::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, touchController);
}

void TouchBehaviour::Update() {
    engine::UiSystem* ui = engine::UiSystem::Current();
    if (!ui) return;
    const auto& pointer = ui->primaryPointer();
    if (pointer.wentDown) DragStart();
    if (pointer.wentUp) DragEnd();
}

void TouchBehaviour::DragStart() {
    ::TouchController* gate = touchController.get();
    if (gate && !gate->CanTouch()) return;
    if (OnTouchDown.HasListeners()) OnTouchDown.Invoke();
}

void TouchBehaviour::DragEnd() {
    if (OnTouchUp.HasListeners()) OnTouchUp.Invoke();
}

}  // namespace Pellix::Touch
