// EffectLookCamera: the per-frame turn of an effect away from the main camera.
#include "game/world/EffectLookCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

// Each frame takes the unit direction from the main camera to the effect and turns the effect's
// forward axis along it; the camera is looked up once, in Awake.
void EffectLookCamera::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, camPos);
}

void EffectLookCamera::Awake() {
    if (engine::Camera* cam = engine::Camera::main()) cameraTransform = cam->transform();
}

void EffectLookCamera::Update() {
    if (!cameraTransform) return;
    engine::Vector3 d = transform()->position() - cameraTransform->position();
    float length = glm::length(d);
    // At the camera's own position there is no direction to normalise, so the last rotation stays.
    camPos = length > 1e-5f ? d / length : engine::Vector3(0.0f);
    if (length > 1e-5f) transform()->SetRotation(engine::Quat::LookRotation(camPos, engine::Vectors::up));
}
