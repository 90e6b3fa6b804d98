// The pinch zoom's per-frame step.
#include "game/select/TouchZoom.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

void TouchZoom::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, zoomOutMin);
    MARVASK_FIELD(v, zoomOutMax);
    MARVASK_FIELD(v, goZoom);
    MARVASK_FIELD(v, bTouchMove);
}

void TouchZoom::Update() {
    if (goZoom) TouchMove();
}

void TouchZoom::TouchMove() {
    const int touches = engine::Input::touchCount();
    // The flag stays set from the first pinch frame until every finger is lifted; dropping to one
    // finger leaves it as it was.
    if (touches == 0) {
        bTouchMove = false;
        return;
    }
    if (touches != 2) return;
    bTouchMove = true;
    const engine::Touch a = engine::Input::GetTouch(0);
    const engine::Touch b = engine::Input::GetTouch(1);
    // Taking off each finger's movement gives the distance one frame ago, so no state is kept
    // between frames.
    const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
    const float now = glm::length(a.position - b.position);
    // Fingers going from 200 to 250 apart give 0.5, which narrows a view of 60 to 59.5.
    zoom((now - before) * 0.01f);
}

void TouchZoom::zoom(float increment) {
    // A camera on this object is preferred over the main one.
    engine::Camera* cam = GetComponent<engine::Camera>();
    if (!cam) cam = engine::Camera::main();
    if (!cam) return;
    cam->fieldOfView = engine::Mathf::Clamp(cam->fieldOfView - increment, zoomOutMin, zoomOutMax);
}
