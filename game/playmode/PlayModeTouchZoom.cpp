// PlayModeTouchZoom: the pinch step.
#include "game/playmode/PlayModeTouchZoom.h"

#include "engine/input/Input.h"

// Turns the change in distance between two fingers into a zoom step, once per frame while goZoom
// is set. The limits, the switch and the companion cameras are visited as fields.
void PlayModeTouchZoom::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, zoomOutMin);
    MARVASK_FIELD(v, zoomOutMax);
    MARVASK_FIELD(v, goZoom);
    MARVASK_FIELD(v, bTouchMove);
    MARVASK_FIELD(v, secondCamera);
    MARVASK_FIELD(v, thirdCamera);
}

void PlayModeTouchZoom::Update() {
    if (goZoom) TouchMove();
}

void PlayModeTouchZoom::TouchMove() {
    int touches = engine::Input::touchCount();
    if (touches == 0) {
        bTouchMove = false;
        return;
    }
    // One finger, or more than two, does not zoom and leaves bTouchMove as it was.
    if (touches != 2) return;
    bTouchMove = true;
    engine::Touch a = engine::Input::GetTouch(0);
    engine::Touch b = engine::Input::GetTouch(1);
    float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
    float now = glm::length(a.position - b.position);
    // Fingers spreading from 200 to 250 give 50 * 0.01 = 0.5, so a size of 5 becomes 4.5.
    Zoom((now - before) * kPinchGain);
}

void PlayModeTouchZoom::Zoom(float increment) {
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    main->orthographicSize = engine::Mathf::Clamp(main->orthographicSize - increment, zoomOutMin, zoomOutMax);
    for (engine::Camera* other : {secondCamera.get(), thirdCamera.get()})
        if (other) other->orthographicSize = main->orthographicSize;
}
