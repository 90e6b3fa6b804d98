// Drag-to-orbit angle tracker: turns a drag across the screen into yaw and pitch angles
// (1080° across the full width, 1920° across the full height) for the play-mode camera to apply.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/EventData.h"

class CameraRotate : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IDragHandler {
public:
    engine::Ref<engine::Transform> rootCam;
    engine::Ref<engine::GameObject> character;
    engine::Vector3 startPoint{0.0f};
    engine::Vector3 dragPos{0.0f};
    engine::Vector3 ForCheck{0.0f};
    float angleX = 0.0f;
    float angleY = 0.0f;
    float xAngleTemp = 0.0f;
    float yAngleTemp = 0.0f;
    float rotateSpeed = 5.0f;

    void Init(engine::Transform* rig, engine::GameObject* target);
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void BiginDrag(engine::Vector2 point);
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::Vector2 point);

    void Fields(engine::FieldVisitor& v) override;
};
