// SubCameraController: the hub's showcase cameras, one per table row, each drawing into the render
// texture of the same list position (the picture of that row's cell).
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture.h"
#include "game/foundation/Singleton.h"
#include "game/select/CameraSpawner.h"

class SubCameraController : public Pellix::Util::Singleton<SubCameraController> {
public:
    engine::Ref<CameraSpawner> cameraSpawner;
    std::vector<engine::Ref<engine::Camera>> cameras;
    // At least one per table row (set in the scene).
    std::vector<std::shared_ptr<engine::RenderTexture>> renderTextures;

    const std::vector<engine::Ref<engine::Camera>>& Cameras() const { return cameras; }

    void Fields(engine::FieldVisitor& v) override;
    void Init();
};
