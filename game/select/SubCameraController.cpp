// Showcase cameras and their render textures.
#include "game/select/SubCameraController.h"

#include "engine/core/Debug.h"
#include "game/data/DataManager.h"

// Creates the showcase cameras from the character table and pairs each with the render texture at
// its own index. The robot cells search the camera list in their Init, so this Init must run
// before theirs.
void SubCameraController::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, cameraSpawner);
    MARVASK_FIELD(v, renderTextures);
}

void SubCameraController::Init() {
    cameras.clear();
    if (!cameraSpawner) {
        engine::Debug::LogError("SubCameraController: no camera spawner");
        return;
    }
    cameraSpawner->Init();
    if (DataManager* data = DataManager::Instance) cameraSpawner->CreateCamera(data->CharacterDatas());
    if (renderTextures.size() < cameras.size())
        engine::Debug::LogError("SubCameraController: " + std::to_string(cameras.size()) + " robots but only " +
                                std::to_string(renderTextures.size()) + " render textures; the others show no picture");
    // A showcase is drawn only while its card is on screen.
    for (size_t i = 0; i < cameras.size() && i < renderTextures.size(); ++i) {
        if (!cameras[i]) continue;
        cameras[i]->targetTexture = renderTextures[i];
        cameras[i]->drawsOnlyWhenShown = true;
    }
}
