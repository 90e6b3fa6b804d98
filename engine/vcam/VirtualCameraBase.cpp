// The registry of enabled virtual cameras and the shared update step.
#include "engine/vcam/VirtualCameraBase.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/vcam/CameraConfiner2D.h"

namespace engine {

namespace {
std::vector<VirtualCameraBase*>& Registry() {
    static std::vector<VirtualCameraBase*> cameras;
    return cameras;
}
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
    CameraState next = state_;
    ComputeState(deltaTime, next);
    if (auto* confiner = GetComponent<CameraConfiner2D>(); confiner && confiner->enabled())
        confiner->Confine(next, aspect);
    state_ = next;
    previousStateValid_ = true;
}

void VirtualCameraBase::OnTargetObjectWarped(Transform* /*target*/, Vector3 /*delta*/) {}

}  // namespace engine
