// UIPopupRenderCameraController: the small camera of the skill notice's demonstration view: it stands
// at an offset in front of the robot (in the robot's own axes) and looks at it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class UIPopupRenderCameraController : public engine::Behaviour {
public:
    engine::Vector3 cameraOffset{0.0f, 3.0f, 9.0f};
    engine::Vector3 targetOffset{0.0f, 1.5f, 0.0f};
    engine::Ref<engine::Transform> target;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);
    // Pressing the space key places the camera again.
    void Update() override;

    void Show();
    void Hide();
    void Init(engine::Transform* newTarget);
    // Places the camera at the target's offset, looking at the target's aim point.
    void MoveCamera();
};
