// Drag events of the primary pointer.
#include "game/touch/TouchDragBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace Pellix::Touch {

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
    engine::UiSystem* ui = engine::UiSystem::Current();
    return ui ? engine::Vector3(ui->primaryPointer().position, 0.0f) : engine::Vector3(0);
}

engine::Vector3 TouchDragBehaviour::ToWorld(engine::Vector3 screen) {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

void TouchDragBehaviour::Update() {
    engine::UiSystem* ui = engine::UiSystem::Current();
    if (!ui) return;
    const auto& pointer = ui->primaryPointer();
    // Independent and in this order: the press frame runs the move step too.
    if (pointer.wentDown) DragStart();
    if (pointer.held) DragMove();
    if (pointer.wentUp) DragEnd();
}

void TouchDragBehaviour::DragStart() {
    ::TouchController* gate = touchController.get();
    if (!gate || gate->CanDrag()) {
        DragFlag() = true;
        downPosition = PointerPosition();
        if (OnTouchDragDown.HasListeners()) OnTouchDragDown.Invoke();
    } else {
        DragFlag() = false;
    }
}

void TouchDragBehaviour::DragMove() {
    if (!DragFlag()) return;
    engine::Vector3 a = ToWorld(PointerPosition());
    engine::Vector3 b = ToWorld(downPosition);
    if (OnTouchDragMove.HasListeners()) OnTouchDragMove.Invoke(b - a);
}

void TouchDragBehaviour::DragEnd() {
    DragFlag() = false;
    if (OnTouchDragUp.HasListeners()) OnTouchDragUp.Invoke();
}

}  // namespace Pellix::Touch
