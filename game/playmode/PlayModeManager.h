// PlayModeManager: the play stage's driver (a scene singleton): creates the robot at its way point
// and again after a transform, turns a tapped mark into an approach-and-act order, and decides when
// the stage is cleared.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/core/Routine.h"
#include "engine/vcam/FreeLookCamera.h"
#include "game/data/DataRecords.h"
#include "game/foundation/Singleton.h"
#include "game/rewards/IMarkable.h"

class PlaymodeActionBtnBehaviour;
class PlaymodeCharacterTransform;
class SceneChangeManager;

class PlayModeManager : public Pellix::Util::Singleton<PlayModeManager> {
public:
    engine::Ref<PlaymodeCharacterTransform> playmodeCharacterTransform;
    engine::Ref<PlaymodeActionBtnBehaviour> playModeActionBtnBehaviour;
    engine::Ref<SceneChangeManager> sceneChangeManager;  // scene reference, not used by the operations
    engine::Ref<engine::FreeLookCamera> playerFreeLook;
    engine::Ref<engine::Animator> CutSceneFadeOutAnimator;
    // The current robot object.
    engine::Ref<engine::GameObject> character;
    engine::Ref<engine::GameObject> clearObject;
    engine::Ref<engine::GameObject> mainCanvas;
    engine::Ref<engine::GameObject> inputsCanvas;
    MapWayPointData mapWayPointData;
    // True while the robot is in the other mode than the one the stage was entered with.
    bool isChangeMode = false;
    std::vector<CharacterData> characterDatas;
    engine::Ref<engine::GameObject> dino;
    engine::Ref<engine::GameObject> car;
    engine::Vector3 createPos{0.0f, 0.0f, -4.0f};

    void Fields(engine::FieldVisitor& v) override;

    void Init();
    void SetData();
    void CreateRobot();
    void TransfromInit();
    void SetTransfrom();
    void CreateTransform(engine::Quaternion rotation);
    void ModeChange();
    void CheckTransformBtn();
    void CharacterCreateButton(int index);
    // Orders the robot to approach the marked obstacle and act on it.
    void PlayAction(IMarkable* markable);
    // Schedules one clear check 1.5 s (game time) later.
    void WaitCheckClear();
    void CheckClear();

    bool IsChangeMode() const { return isChangeMode; }
};
