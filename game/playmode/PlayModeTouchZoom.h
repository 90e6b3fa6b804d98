// PlayModeTouchZoom: a two-finger pinch that changes the orthographic size of the main camera (and
// of two companion cameras with it) while `goZoom` is set. Nothing in the play flow turns it on.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"

class PlayModeTouchZoom : public engine::Behaviour {
public:
    static constexpr float kPinchGain = 0.01f;

    float zoomOutMin = 1.0f;
    float zoomOutMax = 8.0f;
    bool goZoom = false;
    bool bTouchMove = false;
    engine::Ref<engine::Camera> secondCamera;
    engine::Ref<engine::Camera> thirdCamera;

    void Fields(engine::FieldVisitor& v) override;
    void Update() override;

    void TouchMove();
    // Shrinks the main camera's size by `increment` (within the limits) and gives the others the same.
    void Zoom(float increment);
};
