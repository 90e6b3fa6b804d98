// UIPopupRenderCameraController: placement of the demonstration camera.
#include "game/collections/UIPopupRenderCameraController.h"

#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

// Places a camera relative to a target, using the target's own axes. Init stores the target and
// places the camera once; after that it moves only when MoveCamera is called again, by name or by
// the space key. It does not follow a target that walks away.
void UIPopupRenderCameraController::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, cameraOffset);
    MARVASK_FIELD(v, targetOffset);
    MARVASK_FIELD(v, target);
}

void UIPopupRenderCameraController::Methods(engine::MethodTable& t) {
    t.Add("Show", &UIPopupRenderCameraController::Show);
    t.Add("Hide", &UIPopupRenderCameraController::Hide);
    t.Add("MoveCamera", &UIPopupRenderCameraController::MoveCamera);
}

void UIPopupRenderCameraController::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) MoveCamera();
}

void UIPopupRenderCameraController::Show() { gameObject()->SetActive(true); }
void UIPopupRenderCameraController::Hide() { gameObject()->SetActive(false); }

void UIPopupRenderCameraController::Init(engine::Transform* newTarget) {
    target = newTarget;
    MoveCamera();
}

void UIPopupRenderCameraController::MoveCamera() {
    engine::Transform* t = target.get();
    // With no target the camera stays where it is.
    if (!t) return;
    engine::Vector3 at = t->position();
    engine::Vector3 forward = t->forward(), up = t->up(), right = t->right();
    // With the default offsets the camera stands 9 units along the target's forward axis and 3 up,
    // and aims 1.5 up, so it looks slightly down at the target's front.
    engine::Vector3 position = at + forward * cameraOffset.z + up * cameraOffset.y + right * cameraOffset.x;
    engine::Vector3 aim = at + forward * targetOffset.z + up * targetOffset.y + right * targetOffset.x;
    transform()->SetPosition(position);
    transform()->LookAt(aim, up);
}
