// The pointer step the two orbit cameras share: a press away from the UI starts a drag, a pinch
// ends it and restarts the idle wait, a release ends it too. The fields are the camera's own.
#pragma once

#include <optional>

#include "engine/math/Math.h"

class TouchZoom;

struct OrbitDrag {
    int& count;
    float& lastMosuePosX;
    float& lastMosuePosY;
    bool& canDrag;
    float& helpRotateTime;

    // The pointer's movement in pixels since the last frame while one finger drags, else nullopt.
    std::optional<engine::Vector2> Step(const TouchZoom* touchZoom);
};
