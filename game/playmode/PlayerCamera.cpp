// PlayerCamera: the drag and the placement.
#include "game/playmode/PlayerCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/foundation/SystemUtil.h"
#include "game/playmode/PlayModeManager.h"

// Orbits a camera around a target by dragging. Init picks the target and the main camera, Update
// turns pointer motion into pitch and heading, and Place derives the camera's position from them.
// Without a target Update does nothing, so Init has to find a character first.
void PlayerCamera::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, cam);
    MARVASK_FIELD(v, camDistance);
    MARVASK_FIELD(v, camPosOffset);
    MARVASK_FIELD(v, camRotOffset);
    MARVASK_FIELD(v, target);
    MARVASK_FIELD(v, followSpeed);
    MARVASK_FIELD(v, canDrag);
    MARVASK_FIELD(v, camAngX);
    MARVASK_FIELD(v, camAngY);
}

void PlayerCamera::Init() {
    if (PlayModeManager* manager = PlayModeManager::Instance.get())
        target = manager->character ? manager->character->transform() : nullptr;
    cam = engine::Camera::main();
}

void PlayerCamera::ChangeCamDistance(float value) { camDistance = value; }

void PlayerCamera::Update() {
    if (!target) return;
    engine::Vector2 pointer = engine::Input::pointerPosition();
    if (engine::Input::pointerDown()) {
        // Decided once per press, so a drag that began on the interface cannot start orbiting
        // after leaving it.
        canDrag = !Pellix::Util::SystemUtil::IsPointerOverInterface();
        lastX = pointer.x;
        lastY = pointer.y;
    } else if (engine::Input::pointerHeld() && canDrag) {
        float dt = engine::Time::deltaTime();
        // In a frame of 1/60 s, a move of 30 pixels turns the view by 30 * 10 / 60 = 5 degrees.
        camAngX = engine::Mathf::Clamp(camAngX + dt * (pointer.y - lastY) * kDragGain, kMinPitch, kMaxPitch);
        camAngY += dt * (pointer.x - lastX) * kDragGain;
        lastX = pointer.x;
        lastY = pointer.y;
    } else if (engine::Input::pointerUp()) {
        canDrag = false;
    }
    Place();
}

void PlayerCamera::Place() {
    engine::Camera* camera = cam.get();
    engine::Transform* followed = target.get();
    if (!camera || !followed) return;
    engine::Vector3 at = followed->position();
    engine::Vector3 offset = engine::Quat::Euler(camAngX, camAngY, 0.0f) * camPosOffset * camDistance;
    camera->transform()->SetPosition(at + offset);
    // The target position cancels out: with default values and zero angles the view direction is
    // (0, -4, -10).
    camera->transform()->SetForward(at + camRotOffset - (at + offset));
}
