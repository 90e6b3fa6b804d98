// Two-finger pinch zoom of the main camera's field of view; spreading the fingers zooms in.
#pragma once

#include "engine/core/Behaviour.h"

class TouchZoom : public engine::Behaviour {
public:
    float zoomOutMin = 20.0f;
    float zoomOutMax = 90.0f;
    bool goZoom = false;
    bool bTouchMove = false;

    void TouchMove();
    void zoom(float increment);

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Update() override;
};
