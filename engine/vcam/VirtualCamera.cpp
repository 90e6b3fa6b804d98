// Follow-and-aim virtual camera.
#include "engine/vcam/VirtualCamera.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine {

void VirtualCamera::Fields(FieldVisitor& v) {
    VirtualCameraBase::Fields(v);
    MARVASK_FIELD(v, followOffset);
    MARVASK_FIELD(v, bindingMode);
    MARVASK_FIELD(v, positionDamping);
    MARVASK_FIELD(v, aimOffset);
}

void VirtualCamera::ComputeState(float deltaTime, CameraState& state) {
    std::optional<Vector3> followPoint, aimPoint;
    if (Transform* target = follow.get()) {
        // With the Target binding the offset turns with the target, so the camera keeps its place
        // relative to the target's facing; otherwise it stays along the world axes.
        Vector3 offset =
            bindingMode == FollowBinding::Target ? target->rotation() * followOffset : followOffset;
        followPoint = target->position() + offset;
    }
    // With no look-at target the aim point stays empty, and Place keeps the rotation of the
    // camera's own transform.
    if (Transform* target = lookAt.get()) aimPoint = target->position() + aimOffset;
    Place(state, followPoint, aimPoint, positionDamping, deltaTime);
}

}  // namespace engine
