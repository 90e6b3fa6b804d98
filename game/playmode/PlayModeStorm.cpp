// PlayModeStorm: the flying dino's speeds and its five actions (it walks in this mode).
#include "game/playmode/PlayModeStorm.h"

void PlayModeStorm::SettingInit(float) {
    TakeEyes(eyeMeshRenderer.get(), eyeMaterial, normalEye);
    if (playerInputMovement) playerInputMovement->moveSpeed = 17.5f;
    speed = 12.5f;
}

void PlayModeStorm::InputAction1() { PlainAction(hashTailAttack); }
void PlayModeStorm::InputAction2() { PlainAction(hashLookAround); }
void PlayModeStorm::InputAction3() { PlainAction(hashHeadButting); }
void PlayModeStorm::InputAction4() { PlainAction(hashHumming); }
void PlayModeStorm::InputAction5() { PlainAction(hashCrash); }

void PlayModeStorm::EndAction() {
    Robot::EndAction();
    RestoreEyes(eyeMaterial, normalEye);
}
