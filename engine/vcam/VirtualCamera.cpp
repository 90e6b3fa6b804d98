// Follow-and-aim virtual camera.
#include "engine/vcam/VirtualCamera.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine {

Vector3 DampTowards(Vector3 current, Vector3 target, float damping, float deltaTime) {
    if (damping <= 0.0f || deltaTime <= 0.0f) return damping <= 0.0f ? target : current;
    // ln(0.01): 99 % of the gap is closed after `damping` seconds, whatever the frame rate.
    float k = 1.0f - std::exp(-4.60517f * deltaTime / damping);
    return current + (target - current) * k;
}

void VirtualCamera::Fields(FieldVisitor& v) {
    VirtualCameraBase::Fields(v);
    MARVASK_FIELD(v, followOffset);
    MARVASK_FIELD(v, bindingMode);
    MARVASK_FIELD(v, positionDamping);
    MARVASK_FIELD(v, aimOffset);
}

void VirtualCamera::ComputeState(float deltaTime, CameraState& state) {
    Transform* self = transform();
    Transform* followTarget = follow.get();
    Transform* aimTarget = lookAt.get();
    Vector3 position = self->position();
    Quaternion rotation = self->rotation();
    if (followTarget) {
        Vector3 offset =
            bindingMode == FollowBinding::Target ? followTarget->rotation() * followOffset : followOffset;
        Vector3 desired = followTarget->position() + offset;
        position =
            previousStateValid_ ? DampTowards(state.position, desired, positionDamping, deltaTime) : desired;
    }
    if (aimTarget) {
        Vector3 direction = aimTarget->position() + aimOffset - position;
        if (glm::dot(direction, direction) > 1e-8f) rotation = Quat::LookRotation(direction);
    }
    if (followTarget || aimTarget) self->SetPositionAndRotation(position, rotation);
    state.position = position;
    state.rotation = rotation;
    state.lens = lens;
}

void VirtualCamera::OnTargetObjectWarped(Transform* target, Vector3 delta) {
    if (target && target == follow.get()) state_.position += delta;
}

}  // namespace engine
