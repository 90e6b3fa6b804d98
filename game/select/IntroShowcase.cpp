// The start screen's robot on its stage.
#include "game/select/IntroShowcase.h"

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/render/Texture.h"
#include "game/select/SelectCharacterConverter.h"
#include "game/world/SelectMapConverter.h"

namespace {
// Builds a robot and a stage from their prefab documents, places both with values set on the
// component, and sends a camera's output to a picture. Placement packs those values into the same
// record type the hub's views take, so the views' own Init does the placing. Each part is
// optional: if one cannot be built or bound, the others are still set up.
SelectScenePositionData Placement(engine::Vector3 position, engine::Vector3 rotation, float size) {
    SelectScenePositionData pos;
    pos.x = position.x;
    pos.y = position.y;
    pos.z = position.z;
    pos.rotationX = rotation.x;
    pos.rotationY = rotation.y;
    pos.rotationZ = rotation.z;
    pos.size = size;
    return pos;
}
}  // namespace

void IntroShowcase::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, robotPrefab);
    MARVASK_FIELD(v, stagePrefab);
    MARVASK_FIELD(v, robotPosition);
    MARVASK_FIELD(v, robotRotation);
    MARVASK_FIELD(v, robotSize);
    MARVASK_FIELD(v, stagePosition);
    MARVASK_FIELD(v, stageRotation);
    MARVASK_FIELD(v, stageSize);
    MARVASK_FIELD(v, showcaseCamera);
    MARVASK_FIELD(v, picture);
    MARVASK_FIELD(v, textureWidth);
    MARVASK_FIELD(v, textureHeight);
}

engine::GameObject* IntroShowcase::Build(const std::string& prefab) {
    // The new objects are parented to this component's transform. Errors do not stop the build:
    // each is logged, and the first root is still returned if there is one.
    engine::DocumentResult made = engine::Documents::BuildObject({{"prefab", prefab}}, transform(), prefab);
    for (const std::string& error : made.errors) engine::Debug::LogError("IntroShowcase: " + error);
    return made.roots.empty() ? nullptr : made.roots.front();
}

void IntroShowcase::Start() {
    robot_ = Build(robotPrefab);
    stage_ = Build(stagePrefab);
    // The robot stands still on its stage and plays the hub's showcase animation.
    if (auto* view = robot_ ? robot_->GetComponent<SelectCharacterConverter>() : nullptr) {
        // No table row stands behind this robot, so a default record is passed and only the
        // placement carries values.
        view->Init(CharacterData{}, Placement(robotPosition, robotRotation, robotSize));
        view->SetAnimator(true);
    }
    if (auto* view = stage_ ? stage_->GetComponent<SelectMapConverter>() : nullptr)
        view->Init(ThemeData{}, Placement(stagePosition, stageRotation, stageSize));
    // Both sizes must be positive before a texture is created; otherwise camera and picture keep
    // their current textures.
    if (showcaseCamera && picture && textureWidth > 0 && textureHeight > 0) {
        std::shared_ptr<engine::RenderTexture> target = engine::RenderTexture::Create(textureWidth, textureHeight);
        // The camera draws into the same texture that the picture shows, so no copying is needed.
        showcaseCamera->targetTexture = target;
        picture->texture = target;
    }
}
