// PlayModeStormCar: the helicopter's speeds, its hover height and its five actions.
#include "game/playmode/PlayModeStormCar.h"

#include "game/playmode/PlayModeManager.h"

// Sets fixed speeds, marks the robot as flying and picks its hover height from the manager's
// change-mode flag. With no manager the height is 10. The actions go through PlainAction; the
// fifth also puts on smiling eyes, which stay until EndAction restores the normal texture.
void PlayModeStormCar::SettingInit(float) {
    TakeEyes(eyeMeshRenderer.get(), eyeMaterial, normalEye);
    if (playerInputMovement) playerInputMovement->moveSpeed = 40;
    speed = 10;
    isFlightRobot = true;
    PlayModeManager* manager = PlayModeManager::Instance.get();
    flyHeight = manager && manager->isChangeMode ? 7.25f : 10.0f;
}

void PlayModeStormCar::InputAction1() { PlainAction(hashLookAround); }
void PlayModeStormCar::InputAction2() { PlainAction(hashPropellerAttack); }
void PlayModeStormCar::InputAction3() { PlainAction(hashAirShow); }
void PlayModeStormCar::InputAction4() { PlainAction(hashHookAttack); }

void PlayModeStormCar::InputAction5() {
    PlainAction(hashSing);
    SetEyes(eyeMaterial, eyeSmileTexture);
}

void PlayModeStormCar::EndAction() {
    Robot::EndAction();
    RestoreEyes(eyeMaterial, normalEye);
}
