// playCameraController: orbit and close-up cameras, the pad switch and see-through scenery.
#include "game/playmode/playCameraController.h"

#include "game/world/EnvironmentMat.h"
#include "game/world/ObstacleMat.h"

void playCameraController::Fields(engine::FieldVisitor& v) {
    Singleton::Fields(v);
    MARVASK_FIELD(v, obstacleMats);
    MARVASK_FIELD(v, environmentMats);
    MARVASK_FIELD(v, animator);
    MARVASK_FIELD(v, vCam);
    MARVASK_FIELD(v, freeLookRig);
    MARVASK_FIELD(v, freeLookRigForTransform);
    MARVASK_FIELD(v, mainCamTr);
    MARVASK_FIELD(v, characterCenterTr);
    MARVASK_FIELD(v, character);
    MARVASK_FIELD(v, vcamOffsetDatas);
}
void playCameraController::Init(int) {}
void playCameraController::SetTarget(engine::GameObject*, float, float) {}
void playCameraController::ChangeTarget(engine::GameObject*, bool) {}
void playCameraController::SetCloseUpCamera(int, engine::GameObject*, engine::GameObject*) {}
void playCameraController::Reset() {}
void playCameraController::MovePad(bool) {}
void playCameraController::SetRaycastUseRaycastAll() {}
