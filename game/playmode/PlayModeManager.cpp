// PlayModeManager: robot creation, mark actions, transform hand-over and the stage clear.
#include "game/playmode/PlayModeManager.h"

#include "engine/vcam/FreeLookCamera.h"
#include "game/flow/SceneChangeManager.h"
#include "game/playmode/PlaymodeCharacterTransform.h"

void PlayModeManager::Fields(engine::FieldVisitor& v) {
    Singleton::Fields(v);
    MARVASK_FIELD(v, playmodeCharacterTransform);
    MARVASK_FIELD(v, playerFreeLook);
    MARVASK_FIELD(v, CutSceneFadeOutAnimator);
    MARVASK_FIELD(v, character);
    MARVASK_FIELD(v, clearObject);
    MARVASK_FIELD(v, mainCanvas);
    MARVASK_FIELD(v, inputsCanvas);
    MARVASK_FIELD(v, mapWayPointData);
    MARVASK_FIELD(v, isChangeMode);
    MARVASK_FIELD(v, characterDatas);
    MARVASK_FIELD(v, dino);
    MARVASK_FIELD(v, car);
    MARVASK_FIELD(v, createPos);
}
void PlayModeManager::Init() {}
void PlayModeManager::SetData() {}
void PlayModeManager::CreateRobot() {}
void PlayModeManager::TransfromInit() {}
void PlayModeManager::SetTransfrom() {}
void PlayModeManager::CreateTransform(engine::Quaternion) {}
void PlayModeManager::ModeChange() {}
void PlayModeManager::CheckTransformBtn() {}
void PlayModeManager::CharacterCreateButton(int) {}
void PlayModeManager::PlayAction(IMarkable*) {}
void PlayModeManager::WaitCheckClear() {}
void PlayModeManager::CheckClear() {}
