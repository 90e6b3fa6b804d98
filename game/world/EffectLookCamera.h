// EffectLookCamera: turns an effect every frame so that its forward axis points away from the camera.
#pragma once

#include "engine/core/Behaviour.h"

class EffectLookCamera : public engine::Behaviour {
public:
    engine::Vector3 camPos{0.0f};
    engine::Ref<engine::Transform> cameraTransform;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
};
