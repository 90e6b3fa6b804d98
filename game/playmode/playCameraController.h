// playCameraController: the play cameras (a scene singleton): the orbit rig that follows the robot,
// the close-up camera at an obstacle's stand, the on-screen pad's hide switch, and the see-through
// step that makes scenery between the camera and the robot transparent.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/vcam/FreeLookCamera.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/data/DataRecords.h"
#include "game/foundation/Singleton.h"

class EnvironmentMat;
class ObstacleMat;

class playCameraController : public Pellix::Util::Singleton<playCameraController> {
public:
    // Priorities the rig shows by: the close-up wins at 20 and gives way at 10; the orbit rig sits
    // between them in the scene and is raised to 20 after a transform.
    static constexpr int kCloseUpPriority = 20;
    static constexpr int kCloseUpIdlePriority = 10;
    static constexpr int kOrbitTransformPriority = 20;

    std::vector<engine::Ref<ObstacleMat>> obstacleMats;
    // The scenery made see-through in the last step.
    std::vector<engine::Ref<EnvironmentMat>> environmentMats;
    // The on-screen pad's animator (bool "isHide").
    engine::Ref<engine::Animator> animator;
    // The close-up camera.
    engine::Ref<engine::VirtualCamera> vCam;
    engine::Ref<engine::FreeLookCamera> freeLookRig;
    engine::Ref<engine::FreeLookCamera> freeLookRigForTransform;  // scene reference, not used
    // The close-up camera's aiming part (the close-up camera itself when not set).
    engine::Ref<engine::VirtualCamera> closeUpComposer;
    // While it plays, no see-through step runs.
    engine::Ref<engine::PlayableDirector> playableDirector;
    engine::Ref<engine::Transform> mainCamTr;
    engine::Ref<engine::Transform> characterCenterTr;
    engine::Ref<engine::GameObject> character;
    std::vector<VcamOffsetData> vcamOffsetDatas;

    void Fields(engine::FieldVisitor& v) override;
    void OnAfterFrame() override;

    // This stage's close-up stands (mapId = the theme key), the close-up's aim offset, the director
    // and the main camera.
    void Init(int mapId);
    // The orbit follows `target`, turned to the theme's angles, with the robot's ring sizes.
    void SetTarget(engine::GameObject* target, float cameraX, float cameraY);
    // The orbit follows the robot that replaced the last one, keeping its angles.
    void ChangeTarget(engine::GameObject* target, bool isChange);
    // The close-up camera takes over from the obstacle's stand and the robot is put on its own.
    void SetCloseUpCamera(int obstacleId, engine::GameObject* obstacle, engine::GameObject* target);
    // Back to the orbit, turned the way the close-up looked; marks and pad shown.
    void Reset();
    void MovePad(bool isHide);
    // Makes every scenery piece between the main camera and the robot's body centre see-through.
    void SetRaycastUseRaycastAll();

private:
    // The robot object's body centre (its CharacterBehaviour's centerBody, or the object itself).
    static engine::Transform* CenterOf(engine::GameObject* target);
};
