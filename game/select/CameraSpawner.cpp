// Showcase cameras from the pool.
#include "game/select/CameraSpawner.h"

#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "game/select/CameraConverter.h"
#include "game/select/SubCameraController.h"

// Pops one pooled camera per table row, names it after the row id, appends it to the sub-camera
// controller's list and then hands the id to its converter. A missing pool or a clone without a
// Camera is logged and that row is skipped, so the list can be shorter than the table.
void CameraSpawner::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, cameraPool);
}

void CameraSpawner::CreateCamera(const std::vector<CharacterData>& rows) {
    for (const CharacterData& row : rows) CameraSpawn(row);
}

void CameraSpawner::CameraSpawn(const CharacterData& row) {
    if (!cameraPool) {
        engine::Debug::LogError("CameraSpawner: no camera pool");
        return;
    }
    engine::Vector3 at = transform()->position();
    CameraObject* object = cameraPool->Pop(engine::Vector2(at.x, at.y));
    engine::GameObject* instance = object ? object->instance.get() : nullptr;
    auto* camera = instance ? instance->GetComponent<engine::Camera>() : nullptr;
    if (!camera) {
        engine::Debug::LogError("CameraSpawner: the camera pool's template has no Camera");
        return;
    }
    // Row id 7 gives "ShowcaseCamera_7".
    instance->name = "ShowcaseCamera_" + std::to_string(row.id);
    if (SubCameraController* controller = SubCameraController::Instance) controller->cameras.emplace_back(camera);
    if (auto* converter = instance->GetComponent<CameraConverter>()) converter->Init(row.id);
}
