// What a virtual camera produces and the brain blends: a pose and a lens.
#pragma once

#include <string_view>

#include "engine/math/Math.h"

namespace engine {

class FieldVisitor;

struct CameraLens {
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    void Fields(FieldVisitor& visitor);
};

struct CameraState {
    Vector3 position{0.0f};
    Quaternion rotation{1, 0, 0, 0};
    CameraLens lens;
};

// How the brain moves from one camera to the next.
enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, Linear };

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;  // seconds
    void Fields(FieldVisitor& visitor);
    // The blend weight (0 = from, 1 = to) after `elapsed` seconds.
    float Weight(float elapsed) const;
};

// Interpolates pose and lens (position linearly, rotation spherically).
CameraState BlendStates(const CameraState& from, const CameraState& to, float weight);

}  // namespace engine
