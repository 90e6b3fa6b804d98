// A virtual camera placed by hand or following a target at an offset, optionally aiming at a
// look-at target (plus an aim offset). With a follow or look-at target it also moves its own
// transform to the pose it computes, so the transform always reads the camera's pose.
#pragma once

#include "engine/vcam/VirtualCameraBase.h"

namespace engine {

// The space `followOffset` is given in.
enum class FollowBinding { World, Target };

class VirtualCamera : public VirtualCameraBase {
public:
    Vector3 followOffset{0, 0, -10};
    FollowBinding bindingMode = FollowBinding::World;
    // Seconds to close most of the gap to the follow point (0: hard follow).
    float positionDamping = 0;
    // Added to the look-at target's position (world space) to get the aim point.
    Vector3 aimOffset{0.0f};

    void Fields(FieldVisitor& visitor) override;

protected:
    void ComputeState(float deltaTime, CameraState& state) override;
};

}  // namespace engine
