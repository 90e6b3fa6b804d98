// The registry of enabled virtual cameras and the shared update step.
#include "engine/vcam/VirtualCameraBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/vcam/CameraConfiner2D.h"

namespace engine {

namespace {
std::vector<VirtualCameraBase*>& Registry() {
    static std::vector<VirtualCameraBase*> cameras;
    return cameras;
}
// Counting starts at 1, so a serial of 0 marks a camera that was never enabled.
uint64_t nextSerial = 1;
}  // namespace

void VirtualCameraBase::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, priority);
    MARVASK_FIELD(v, follow);
    MARVASK_FIELD(v, lookAt);
    MARVASK_FIELD(v, lens);
}

const std::vector<VirtualCameraBase*>& VirtualCameraBase::ActiveCameras() {
    return Registry();
}

void VirtualCameraBase::OnEnable() {
    // Removing the camera first keeps it from being listed twice and puts it at the end of the
    // enabling order.
    Unregister();
    activationSerial_ = nextSerial++;
    Registry().push_back(this);
    previousStateValid_ = false;
}

void VirtualCameraBase::OnDisable() {
    Unregister();
}
void VirtualCameraBase::OnDestroy() {
    Unregister();
}

void VirtualCameraBase::Unregister() {
    std::erase(Registry(), this);
}

void VirtualCameraBase::UpdateCameraState(float deltaTime, float aspect) {
    // The copy carries last frame's position into ComputeState, where Place damps from it. The
    // confined result is what gets stored, so the next frame's damping starts from inside the
    // area.
    CameraState next = state_;
    ComputeState(deltaTime, next);
    if (auto* confiner = GetComponent<CameraConfiner2D>(); confiner && confiner->enabled())
        confiner->Confine(next, aspect);
    state_ = next;
    previousStateValid_ = true;
}

void VirtualCameraBase::OnTargetObjectWarped(Transform* target, Vector3 delta) {
    // The null test keeps a null target from matching a camera that follows nothing.
    if (target && target == follow.get()) state_.position += delta;
}

Vector3 DampTowards(Vector3 current, Vector3 target, float damping, float deltaTime) {
    // This test comes first, so an undamped camera reaches its target even in a frame without
    // time.
    if (damping <= 0.0f) return target;
    if (deltaTime <= 0.0f) return current;
    // ln(0.01): 99 % of the gap is closed after `damping` seconds, whatever the frame rate.
    float k = 1.0f - std::exp(-4.60517f * deltaTime / damping);
    // With damping 1 and steps of 0.5 s, k is about 0.9: a gap of 10 shrinks to 1 and then to 0.1,
    // the same as one step of a full second.
    return current + (target - current) * k;
}

void VirtualCameraBase::Place(CameraState& state, std::optional<Vector3> followPoint,
                              std::optional<Vector3> aimPoint, float damping, float deltaTime) {
    Transform* self = transform();
    Vector3 position = self->position();
    Quaternion rotation = self->rotation();
    // Without a valid previous state the camera jumps straight to the follow point rather than
    // gliding in from an old position.
    if (followPoint)
        position = previousStateValid_ ? DampTowards(state.position, *followPoint, damping, deltaTime)
                                       : *followPoint;
    if (aimPoint) {
        Vector3 direction = *aimPoint - position;
        // An aim point within about 0.0001 units gives no usable direction, so the transform's
        // rotation is kept.
        if (glm::dot(direction, direction) > 1e-8f) rotation = Quat::LookRotation(direction);
    }
    // A camera without targets leaves its transform alone and just reads the pose it was given.
    if (follow || lookAt) self->SetPositionAndRotation(position, rotation);
    state.position = position;
    state.rotation = rotation;
    state.lens = lens;
}

}  // namespace engine
