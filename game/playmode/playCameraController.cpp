// playCameraController: orbit and close-up cameras, the pad switch and see-through scenery.
#include "game/playmode/playCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/data/DataManager.h"
#include "game/playmode/CharacterBehaviour.h"
#include "game/playmode/Robot.h"
#include "game/rewards/MarkController.h"
#include "game/world/EnvironmentMat.h"
#include "game/world/ObstacleMat.h"

// Switches the play view between the orbit rig and the close-up camera through their priorities,
// and turns scenery in the line of sight transparent after the frame. Init loads the map's stands
// and finds the main camera; SetTarget or ChangeTarget then names the robot to follow.
// SetCloseUpCamera and Reset form a pair: the first raises the close-up and hides the marks, the
// second undoes both. The ray step relies on mainCamTr from Init and on characterCenterTr from the
// target methods.
void playCameraController::Fields(engine::FieldVisitor& v) {
    Singleton::Fields(v);
    MARVASK_FIELD(v, obstacleMats);
    MARVASK_FIELD(v, environmentMats);
    MARVASK_FIELD(v, animator);
    MARVASK_FIELD(v, vCam);
    MARVASK_FIELD(v, freeLookRig);
    MARVASK_FIELD(v, freeLookRigForTransform);
    MARVASK_FIELD(v, closeUpComposer);
    MARVASK_FIELD(v, playableDirector);
    MARVASK_FIELD(v, mainCamTr);
    MARVASK_FIELD(v, characterCenterTr);
    MARVASK_FIELD(v, character);
    MARVASK_FIELD(v, vcamOffsetDatas);
}

void playCameraController::Init(int mapId) {
    vcamOffsetDatas.clear();
    if (DataManager* data = DataManager::Instance.get()) vcamOffsetDatas = data->GetOffsetDatasByMapId(mapId);
    if (!closeUpComposer) closeUpComposer = vCam;
    if (closeUpComposer) closeUpComposer->aimOffset = engine::Vector3(0.0f, 1.0f, 0.0f);
    playableDirector = GetComponent<engine::PlayableDirector>();
    engine::Camera* main = engine::Camera::main();
    // Kept from here on, so a different main camera needs another Init. When it is null, the ray
    // step does nothing but empty its list.
    mainCamTr = main ? main->transform() : nullptr;
}

engine::Transform* playCameraController::CenterOf(engine::GameObject* target) {
    if (!target) return nullptr;
    if (auto* model = target->GetComponent<CharacterBehaviour>())
        if (model->centerBody) return model->centerBody->transform();
    return target->transform();
}

void playCameraController::SetTarget(engine::GameObject* target, float cameraX, float cameraY) {
    character = target;
    characterCenterTr = CenterOf(target);
    engine::FreeLookCamera* rig = freeLookRig.get();
    if (!rig) return;
    // The rig tracks the object's root, while the see-through rays aim at characterCenterTr, which
    // may be a body part.
    rig->lookAt = target ? target->transform() : nullptr;
    rig->follow = target ? target->transform() : nullptr;
    rig->xAxis.value = cameraX;
    rig->yAxis.value = cameraY;
    // Has to come after the assignments, since it works on the values just stored.
    rig->xAxis.Normalize();
    rig->yAxis.Normalize();
    Robot* robot = target ? target->GetComponent<Robot>() : nullptr;
    if (!robot || robot->cameraDistances.empty()) return;
    // The shorter list sets the bound: with 2 distances and 3 orbits, the first two orbits change
    // and the third keeps its size.
    size_t rings = std::min(robot->cameraDistances.size(), rig->orbits.size());
    for (size_t i = 0; i < rings; ++i) {
        rig->orbits[i].height = robot->cameraDistances[i].height;
        rig->orbits[i].radius = robot->cameraDistances[i].radius;
    }
}

// Unlike SetTarget, this leaves the ring sizes alone and raises the rig to priority 20. The second
// parameter is ignored.
void playCameraController::ChangeTarget(engine::GameObject* target, bool) {
    engine::FreeLookCamera* rig = freeLookRig.get();
    float x = rig ? rig->xAxis.value : 0.0f;
    float y = rig ? rig->yAxis.value : 0.0f;
    character = target;
    characterCenterTr = CenterOf(target);
    if (!rig) return;
    rig->lookAt = target ? target->transform() : nullptr;
    rig->follow = target ? target->transform() : nullptr;
    rig->xAxis.value = x;
    rig->yAxis.value = y;
    rig->priority = kOrbitTransformPriority;
}

void playCameraController::SetCloseUpCamera(int obstacleId, engine::GameObject*, engine::GameObject* target) {
    VcamOffsetData stand;
    // The first row with this obstacle id is used, so the order of the rows matters if an id
    // appears twice.
    for (const VcamOffsetData& row : vcamOffsetDatas) {
        if (row.obstacleId == obstacleId) {
            stand = row;
            break;
        }
    }
    if (engine::VirtualCamera* closeUp = vCam.get()) {
        closeUp->priority = kCloseUpPriority;
        closeUp->transform()->SetPosition({stand.camPosX, stand.camPosY, stand.camPosZ});
        // The row supplies pitch and yaw; roll is fixed at 0 to keep the horizon level.
        closeUp->transform()->SetEulerAngles({stand.camRotationX, stand.camRotationY, 0.0f});
    }
    if (target) {
        engine::Vector3 at{stand.characterPosX, stand.characterPosY, stand.characterPosZ};
        engine::Quaternion facing = engine::Quat::Euler(0.0f, stand.characterRotationY, 0.0f);
        target->transform()->SetPositionAndRotation(at, facing);
        // Otherwise the speed the robot arrived with would carry it off the stand.
        if (auto* body = target->GetComponent<engine::Rigidbody>()) body->SetVelocity(engine::Vector3(0.0f));
    }
    if (MarkController* marks = MarkController::Instance.get()) marks->HideMarks();
}

// The orbit takes over the close-up's yaw before the priority drops: a close-up turned to 90
// degrees sets the horizontal axis to 90, so the view comes back facing the same way. Only the
// horizontal axis is touched; the vertical one keeps its value.
void playCameraController::Reset() {
    engine::VirtualCamera* closeUp = vCam.get();
    if (freeLookRig && closeUp) {
        freeLookRig->xAxis.value = closeUp->transform()->eulerAngles().y;
        freeLookRig->xAxis.Normalize();
    }
    if (closeUp) closeUp->priority = kCloseUpIdlePriority;
    if (MarkController* marks = MarkController::Instance.get()) marks->ShowMarks();
    MovePad(false);
}

void playCameraController::MovePad(bool isHide) {
    if (animator) animator->SetBool("isHide", isHide);
}

void playCameraController::OnAfterFrame() {
    if (playableDirector && playableDirector->IsPlaying()) return;
    SetRaycastUseRaycastAll();
}

void playCameraController::SetRaycastUseRaycastAll() {
    engine::Transform* camera = mainCamTr.get();
    engine::Transform* center = characterCenterTr.get();
    if (!camera || !center) {
        // Without both ends there is no line to test, and the list must not go on naming scenery
        // from an earlier step.
        environmentMats.clear();
        return;
    }
    engine::Vector3 from = camera->position();
    engine::Vector3 to = center->position();
    float distance = glm::distance(from, to);
    // Guards the division below against a camera sitting on the robot's centre. Written as a
    // negated comparison, it also catches a NaN distance, which a plain "less than" would let
    // through.
    if (!(distance > 1e-4f)) {
        environmentMats.clear();
        return;
    }
    engine::Vector3 direction = (to - from) / distance;
    std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(from, direction, distance);
    // The same segment is cast backwards as well, so a piece that reports a hit from one side
    // alone is still found.
    std::vector<engine::RaycastHit> back = engine::Physics::RaycastAll(to, -direction, distance);
    hits.insert(hits.end(), back.begin(), back.end());
    std::vector<engine::Ref<EnvironmentMat>> found;
    for (const engine::RaycastHit& hit : hits) {
        engine::GameObject* object = hit.gameObject();
        // The collider that was hit may sit on a child of the piece, so the search goes up through
        // the parents. Hits on anything without an EnvironmentMat are passed over.
        EnvironmentMat* piece = object ? object->GetComponentInParent<EnvironmentMat>() : nullptr;
        if (!piece) continue;
        // A piece can be hit by both casts or through several colliders, yet is listed once.
        if (std::find(found.begin(), found.end(), engine::Ref<EnvironmentMat>(piece)) == found.end())
            found.emplace_back(piece);
    }
    environmentMats = std::move(found);
    // Each listed piece is told again on every step while it stays in the way. Nothing here turns
    // a piece opaque again once it leaves the list.
    for (const auto& piece : environmentMats)
        if (piece) piece->SetTransparent();
}
