// The orbit angle tracker's drag arithmetic.
#include "game/select/CameraRotate.h"

#include <cmath>

#include "engine/platform/Screen.h"

namespace {
// Wraps an angle into one positive turn: 725 becomes 5, and -30, whose sign fmod keeps, becomes
// 330.
float Wrap360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}
}  // namespace

void CameraRotate::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, rootCam);
    MARVASK_FIELD(v, character);
    MARVASK_FIELD(v, startPoint);
    MARVASK_FIELD(v, dragPos);
    MARVASK_FIELD(v, ForCheck);
    MARVASK_FIELD(v, angleX);
    MARVASK_FIELD(v, angleY);
    MARVASK_FIELD(v, xAngleTemp);
    MARVASK_FIELD(v, yAngleTemp);
    MARVASK_FIELD(v, rotateSpeed);
}

void CameraRotate::Init(engine::Transform* rig, engine::GameObject* target) {
    rootCam = rig;
    character = target;
    // Without a rig the references are still replaced, but the angles keep their earlier values.
    if (!rig) return;
    const engine::Vector3 euler = rig->eulerAngles();
    angleX = Wrap360(euler.x);
    angleY = Wrap360(euler.y);
}

void CameraRotate::OnBeginDrag(engine::PointerEventData& eventData) {
    BiginDrag(eventData.position);
}

// Records the point and angles that OnDrag measures from, so it has to run at the start of each
// drag.
void CameraRotate::BiginDrag(engine::Vector2 point) {
    startPoint = {point.x, point.y, 0.0f};
    xAngleTemp = angleX;
    yAngleTemp = angleY;
}

void CameraRotate::OnDrag(engine::PointerEventData& eventData) {
    OnDrag(eventData.position);
}

void CameraRotate::OnDrag(engine::Vector2 point) {
    dragPos = {point.x, point.y, 0.0f};
    // At least 1, so a screen size of zero cannot cause a division by zero.
    const float width = static_cast<float>(std::max(1, engine::Screen::width()));
    const float height = static_cast<float>(std::max(1, engine::Screen::height()));
    // Worked out from the start of the drag, not summed per event, so skipped events cause no
    // drift. Half the screen width gives 540 degrees; the result is neither wrapped nor clamped.
    angleY = yAngleTemp + (point.x - startPoint.x) * 1080.0f / width;
    angleX = xAngleTemp + (point.y - startPoint.y) * 1920.0f / height;
    ForCheck = {angleX, angleY, 0.0f};
}
