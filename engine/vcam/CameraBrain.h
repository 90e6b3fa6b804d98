// The camera brain, on the output camera's object: every LateUpdate it picks the enabled virtual
// camera with the highest priority, blends from the previous picture to it when that changes,
// and moves its own transform to the result and its Camera's lens (field of view, orthographic
// size and switch, clip planes) to the result's lens.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/vcam/CameraState.h"
#include "engine/vcam/VirtualCameraBase.h"

namespace engine {

class CameraBrain : public Behaviour {
public:
    CameraBlendDefinition defaultBlend;
    // Width / height of the output picture when the object has no Camera (else the camera's).
    float outputAspect = 16.0f / 9.0f;

    void Fields(FieldVisitor& visitor) override;

    VirtualCameraBase* activeVirtualCamera() const { return active_.get(); }
    bool isBlending() const { return blending_; }
    // 0 at the start of a blend, 1 at its end (1 when not blending).
    float blendWeight() const { return blending_ ? defaultBlend.Weight(elapsed_) : 1.0f; }
    const CameraState& outputState() const { return output_; }
    const CameraLens& outputLens() const { return output_.lens; }
    float OutputAspect() const;

    // Picks, updates and blends by `deltaTime` seconds (what LateUpdate does with the frame time).
    void ManualUpdate(float deltaTime);
    // The camera the brain would show now.
    static VirtualCameraBase* HighestPriorityCamera();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void ApplyOutput();

    Ref<VirtualCameraBase> active_;
    CameraState from_;
    CameraState output_;
    bool blending_ = false;
    bool hasOutput_ = false;
    float elapsed_ = 0;
};

// Makes the virtual-camera components readable from scene and prefab documents.
void RegisterVcamComponents();

}  // namespace engine
