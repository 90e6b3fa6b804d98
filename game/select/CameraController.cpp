// The assembly stage rig's swipe turns, glides and clear staging.
#include "game/select/CameraController.h"

void CameraController::Fields(engine::FieldVisitor& v) {
    Singleton::Fields(v);
    MARVASK_FIELD(v, subCamera);
    MARVASK_FIELD(v, backGround);
    MARVASK_FIELD(v, completeBackGround);
    MARVASK_FIELD(v, l_ConfettiEffect);
    MARVASK_FIELD(v, r_ConfettiEffect);
    MARVASK_FIELD(v, fireWorkEffect);
    MARVASK_FIELD(v, lightEffect);
    MARVASK_FIELD(v, selectedObject);
    MARVASK_FIELD(v, lastMosuePosX);
    MARVASK_FIELD(v, isScroll);
    MARVASK_FIELD(v, isInput);
    MARVASK_FIELD(v, isClear);
    MARVASK_FIELD(v, isRotate);
    MARVASK_FIELD(v, isHave);
    MARVASK_FIELD(v, clearPosition);
    MARVASK_FIELD(v, mainCamera);
}

void CameraController::Methods(engine::MethodTable& t) {
    t.Add("Init", &CameraController::Init);
    t.Add("StopCameraMove", &CameraController::StopCameraMove);
    t.Add("SetClearEffect", &CameraController::SetClearEffect);
}

void CameraController::Init() {
    isRotate = false;
    isInput = true;
}

void CameraController::Rotate(float, float) {}
void CameraController::MovetoCamera(engine::GameObject*) {}
void CameraController::StopCameraMove() {}
void CameraController::SetClearEffect() {}
engine::Vector2 CameraController::GetScreenPosition(engine::Vector2) const { return {}; }
engine::Camera* CameraController::MainCamera() const { return mainCamera.get(); }
void CameraController::Update() {}
engine::Coroutine CameraController::IRotate(float, float) { co_return; }
engine::Coroutine CameraController::IMoveCamera(engine::Ref<engine::GameObject>) { co_return; }
engine::Coroutine CameraController::IClearEffect() { co_return; }
