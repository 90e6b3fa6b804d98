// Picking the live virtual camera, blending, and driving the output camera.
#include "engine/vcam/CameraBrain.h"

#include "engine/core/Document.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraConfiner2D.h"
#include "engine/vcam/FreeLookCamera.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

// Chooses one live virtual camera per update and copies its state, or a blend towards it, onto
// this object's transform and Camera. The output state is the link between steps: Awake seeds it
// from the object, each update rewrites it, and a camera change snapshots it as the blend's start.
// The chosen camera must be updated before its state is read, and the output is applied last.
void CameraBrain::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, defaultBlend);
    MARVASK_FIELD(v, outputAspect);
}

void CameraBrain::Awake() {
    output_.position = transform()->position();
    output_.rotation = transform()->rotation();
    // Until a virtual camera is live, the output lens is the camera's own.
    if (const Camera* camera = GetComponent<Camera>()) {
        output_.lens.fieldOfView = camera->fieldOfView;
        output_.lens.orthographicSize = camera->orthographicSize;
        output_.lens.nearClipPlane = camera->nearClipPlane;
        output_.lens.farClipPlane = camera->farClipPlane;
        output_.lens.orthographic = camera->orthographic;
    }
}

// The object's own Camera wins; the field counts only without one.
float CameraBrain::OutputAspect() const {
    const Camera* camera = GetComponent<Camera>();
    return camera ? camera->aspect() : outputAspect;
}

void CameraBrain::LateUpdate() {
    ManualUpdate(Time::deltaTime());
}

VirtualCameraBase* CameraBrain::HighestPriorityCamera() {
    VirtualCameraBase* best = nullptr;
    for (VirtualCameraBase* c : VirtualCameraBase::ActiveCameras()) {
        if (!c->isActiveAndEnabled()) continue;
        // Equal priorities are settled by the higher activation serial: of two cameras at priority
        // 10 with serials 3 and 5, the second wins.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationSerial() > best->activationSerial()))
            best = c;
    }
    return best;
}

void CameraBrain::ManualUpdate(float deltaTime) {
    VirtualCameraBase* top = HighestPriorityCamera();
    // With no enabled virtual camera the last picture stays, and a running blend stands still.
    if (!top) return;
    if (top != active_.get()) {
        // The first camera to go live has no earlier picture to blend from, so it cuts.
        bool blend = hasOutput_ && defaultBlend.style != CameraBlendStyle::Cut && defaultBlend.time > 0.0f;
        // Blend from the picture as it is now (possibly mid-blend) to the new camera.
        from_ = output_;
        blending_ = blend;
        elapsed_ = 0;
        active_ = top;
        top->OnBecameLive();
    }
    // Runs during a blend too, so the blend heads for a moving target while its start stays
    // frozen.
    top->UpdateCameraState(deltaTime, OutputAspect());
    if (blending_) {
        elapsed_ += deltaTime;
        // The update that switches cameras already counts its own time: with a 2 second blend and
        // steps of 0.5, the fourth update ends it. The small tolerance keeps rounding in the
        // summed steps from adding an extra frame.
        if (elapsed_ >= defaultBlend.time - 1e-5f) {
            blending_ = false;
            output_ = top->state();
        } else {
            output_ = BlendStates(from_, top->state(), defaultBlend.Weight(elapsed_));
        }
    } else {
        output_ = top->state();
    }
    hasOutput_ = true;
    ApplyOutput();
}

void CameraBrain::ApplyOutput() {
    transform()->SetPositionAndRotation(output_.position, output_.rotation);
    // Without a Camera only the transform follows the output.
    if (Camera* camera = GetComponent<Camera>()) {
        camera->fieldOfView = output_.lens.fieldOfView;
        camera->orthographicSize = output_.lens.orthographicSize;
        camera->nearClipPlane = output_.lens.nearClipPlane;
        camera->farClipPlane = output_.lens.farClipPlane;
        camera->orthographic = output_.lens.orthographic;
    }
}

void RegisterVcamComponents() {
    ComponentRegistry::Register<CameraBrain>();
    ComponentRegistry::Register<VirtualCamera>();
    ComponentRegistry::Register<FreeLookCamera>();
    ComponentRegistry::Register<CameraInputProvider>();
    ComponentRegistry::Register<ConfinerArea2D>();
    ComponentRegistry::Register<CameraConfiner2D>();
}

}  // namespace engine
