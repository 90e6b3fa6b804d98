// PlayModeCameraSetting: an older follow rig: it remembers the main camera's size and place, hands
// its own object to the drag-angle tracker, and after every frame glides 40 % of the way toward the
// robot. Nothing in the play flow starts it (the orbit rig films play).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class CameraRotate;

class PlayModeCameraSetting : public engine::Behaviour {
public:
    static constexpr float kFollowShare = 0.4f;

    engine::Ref<engine::GameObject> character;
    float cameraSize = 0.0f;
    engine::Vector3 cameraPosition{0.0f};
    engine::Ref<CameraRotate> cameraRotate;

    void Fields(engine::FieldVisitor& v) override;
    void OnAfterFrame() override;

    void Init(engine::GameObject* target);
};
