// PlayModeManager: the play stage's driver (a scene singleton): creates the robot at its way point
// and again after a transform, turns a tapped mark into an approach-and-act order, and decides when
// the stage is cleared.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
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
    // How long after a completing event the clear check runs (game time).
    static constexpr float kCheckClearDelay = 1.5f;
    // Where the clear celebration set is placed, far above the stage.
    static constexpr engine::Vector3 kClearSetPosition{0.0f, 100.0f, 0.0f};

    engine::Ref<PlaymodeCharacterTransform> playmodeCharacterTransform;
    engine::Ref<PlaymodeActionBtnBehaviour> playModeActionBtnBehaviour;
    engine::Ref<SceneChangeManager> sceneChangeManager;  // scene reference, not used by the operations
    engine::Ref<engine::FreeLookCamera> playerFreeLook;
    // The full-screen fade played before an obstacle close-up (trigger "isFadeOut").
    engine::Ref<engine::Animator> CutSceneFadeOutAnimator;
    // The current robot object (the instance, not the template).
    engine::Ref<engine::GameObject> character;
    // The clear celebration set (camera, effects, ClearPlaymodeSettingBehaviour), kept inactive.
    engine::Ref<engine::GameObject> clearObject;
    engine::Ref<engine::GameObject> mainCanvas;
    engine::Ref<engine::GameObject> inputsCanvas;
    MapWayPointData mapWayPointData;
    // True while the robot is in the other mode than the one the stage was entered with.
    bool isChangeMode = false;
    // The robot type's rows: 0 the dino, 1 the car.
    std::vector<CharacterData> characterDatas;
    // The two modes' play-model documents, each loaded at most once per scene.
    std::shared_ptr<engine::Json> dino;
    std::shared_ptr<engine::Json> car;
    engine::Vector3 createPos{0.0f, 0.0f, -4.0f};

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);
    void Awake() override;
    void OnDestroy() override;

    // The stage's start point and a new robot object (the old one's place, the way point's turn).
    void Init();
    void SetData();
    void CreateRobot();
    // A new robot of the current mode where the old one stands, keeping its heading.
    void TransfromInit();
    void SetTransfrom();
    void CreateTransform(engine::Quaternion rotation);
    void ModeChange();
    void CheckTransformBtn();
    void CharacterCreateButton(int index);
    // Orders the robot to approach the marked obstacle and act on it.
    void PlayAction(IMarkable* markable);
    // Schedules one clear check 1.5 s (game time) later; calls are not merged.
    void WaitCheckClear();
    void CheckClear();

    bool IsChangeMode() const { return isChangeMode; }
    void SetIsChangeMode(bool value) { isChangeMode = value; }
    const MapWayPointData& GetMapWayPointData() const { return mapWayPointData; }
    void SetMapWayPointData(const MapWayPointData& value) { mapWayPointData = value; }
    // The stage was cleared: its celebration stands (there is no way back into free play).
    bool IsCleared() const { return isCleared; }

private:
    engine::Coroutine ICheckClear();
    // The play-model document of the current mode's row (filling its slot on first use) and that row.
    std::shared_ptr<engine::Json> ModeTemplate(CharacterData& row);
    // Builds a robot from the current mode's model at `position` turned by `rotation`, scaled by the
    // theme, and prepares it; it becomes `character`.
    void MakeRobot(engine::Vector3 position, engine::Quaternion rotation);

    bool isCleared = false;
};
