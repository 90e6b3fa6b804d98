// playCameraController: the play cameras (a scene singleton): the orbit rig that follows the robot,
// the close-up camera at an obstacle's stand, the on-screen pad's hide switch, and the see-through
// step that makes scenery between the camera and the robot transparent.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/vcam/FreeLookCamera.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/data/DataRecords.h"
#include "game/foundation/Singleton.h"

class EnvironmentMat;
class ObstacleMat;

class playCameraController : public Pellix::Util::Singleton<playCameraController> {
public:
    std::vector<engine::Ref<ObstacleMat>> obstacleMats;
    // The scenery made see-through in the last step.
    std::vector<engine::Ref<EnvironmentMat>> environmentMats;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::VirtualCamera> vCam;
    engine::Ref<engine::FreeLookCamera> freeLookRig;
    engine::Ref<engine::FreeLookCamera> freeLookRigForTransform;
    engine::Ref<engine::Transform> mainCamTr;
    engine::Ref<engine::Transform> characterCenterTr;
    engine::Ref<engine::GameObject> character;
    std::vector<VcamOffsetData> vcamOffsetDatas;

    void Fields(engine::FieldVisitor& v) override;

    void Init(int mapId);
    void SetTarget(engine::GameObject* target, float cameraX, float cameraY);
    void ChangeTarget(engine::GameObject* target, bool isChange);
    void SetCloseUpCamera(int obstacleId, engine::GameObject* obstacle, engine::GameObject* target);
    void Reset();
    void MovePad(bool isHide);
    void SetRaycastUseRaycastAll();
};
