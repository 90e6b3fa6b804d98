// PlayerCamera: a drag-orbit camera around the robot: a press that does not start on the UI drags
// its pitch (-20..10 degrees) and heading; the camera sits at an offset from the target, turned by
// both, and looks at a point above it. Nothing in the play flow starts it (the orbit rig films play).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"

class PlayerCamera : public engine::Behaviour {
public:
    static constexpr float kDragGain = 10.0f;
    static constexpr float kMinPitch = -20.0f;
    static constexpr float kMaxPitch = 10.0f;

    engine::Ref<engine::Camera> cam;
    float camDistance = 1.0f;
    engine::Vector3 camPosOffset{0.0f, 4.5f, 10.0f};
    engine::Vector3 camRotOffset{0.0f, 0.5f, 0.0f};
    engine::Ref<engine::Transform> target;
    float followSpeed = 1.0f;
    bool canDrag = false;
    float lastX = 0.0f;
    float lastY = 0.0f;
    float camAngX = 0.0f;  // pitch, degrees
    float camAngY = 0.0f;  // heading, degrees

    void Fields(engine::FieldVisitor& v) override;
    void Update() override;

    // Follows the played robot with the main camera.
    void Init();
    void ChangeCamDistance(float value);
    // Places the camera for the current angles and distance.
    void Place();
};
