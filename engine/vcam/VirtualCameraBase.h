// The part every virtual camera shares: priority, follow and look-at targets, a lens, and the
// registry the brain picks the live camera from (enabled cameras on active objects).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/vcam/CameraState.h"

namespace engine {

class Transform;

class VirtualCameraBase : public Behaviour {
public:
    // The brain shows the enabled camera with the highest priority; on a tie, the one enabled last.
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    CameraLens lens;

    void Fields(FieldVisitor& visitor) override;

    // The camera's result after its last update.
    const CameraState& state() const { return state_; }
    // Computes the state for this frame; `aspect` is the output camera's width / height.
    void UpdateCameraState(float deltaTime, float aspect);
    // Tells the camera its follow target jumped by `delta` (a teleport), so damping does not glide
    // after it.
    void OnTargetObjectWarped(Transform* target, Vector3 delta);
    // Called by the brain when this camera becomes the one shown: damping starts from rest.
    virtual void OnBecameLive() { previousStateValid_ = false; }

    // Enabled cameras in the order they were enabled.
    static const std::vector<VirtualCameraBase*>& ActiveCameras();
    uint64_t activationSerial() const { return activationSerial_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Fills `state` (the pose and lens) for this frame; `previousStateValid_` tells whether the
    // last frame's state may be used for damping.
    virtual void ComputeState(float deltaTime, CameraState& state) = 0;

    // Puts the pose into `state`: at `followPoint` (damped from last frame's position over `damping`
    // seconds) or at the own transform's position, turned toward `aimPoint` when given; with a
    // follow or look-at target the own transform is moved to that pose too.
    void Place(CameraState& state, std::optional<Vector3> followPoint, std::optional<Vector3> aimPoint,
               float damping, float deltaTime);

    CameraState state_;
    bool previousStateValid_ = false;

private:
    void Unregister();
    uint64_t activationSerial_ = 0;
};

// Moves `current` toward `target` so that after `damping` seconds about 99 % of the gap is closed.
Vector3 DampTowards(Vector3 current, Vector3 target, float damping, float deltaTime);

}  // namespace engine
