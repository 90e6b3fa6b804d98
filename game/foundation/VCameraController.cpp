// The 2D virtual-camera switcher.
#include "game/foundation/VCameraController.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Pellix::Util {

namespace {
constexpr float kMinimumOrthographicSize = 9.0f;
}

void VCameraController::Fields(engine::FieldVisitor& v) {
    Singleton<VCameraController>::Fields(v);
    MARVASK_FIELD(v, vCams);
    MARVASK_FIELD(v, brain);
    MARVASK_FIELD(v, polygonCollider2D);
    MARVASK_FIELD(v, initOrthographicSize);
}

void VCameraController::Start() {
    // Keeps the size the output has at start, so that callers can return to it after a zoom.
    initOrthographicSize = OrthographicSize();
}

float VCameraController::OrthographicSize() const {
    return brain ? brain->outputLens().orthographicSize : 0.0f;
}

engine::Vector2 VCameraController::CameraConfiner() const {
    // Infinity never wins the std::min in SetOrthographicSize, so without an area the requested
    // value stands.
    if (!polygonCollider2D) return engine::Vector2(std::numeric_limits<float>::infinity());
    engine::Vector3 half = polygonCollider2D->bounds().extents;
    float aspect = brain ? brain->OutputAspect() : 16.0f / 9.0f;
    // A view's half-width is its size times the aspect, so dividing gives the largest size that
    // still fits sideways. Half extents of 32 by 20 at 16:9 give 18 and 20, and a request for 25
    // ends up as 18.
    return {half.x / aspect, half.y};
}

void VCameraController::SetOrthographicSize(float value) {
    engine::VirtualCameraBase* active = brain ? brain->activeVirtualCamera() : nullptr;
    // Without a brain or an active virtual camera the request is dropped, not stored for later.
    if (!active) return;
    if (value < kMinimumOrthographicSize) {
        active->lens.orthographicSize = kMinimumOrthographicSize;
        return;
    }
    engine::Vector2 confiner = CameraConfiner();
    active->lens.orthographicSize = std::min({value, confiner.x, confiner.y});
}

void VCameraController::DeactivateAll() {
    for (const auto& cam : vCams)
        if (cam) cam->gameObject()->SetActive(false);
}

void VCameraController::ActiveMainCamera() {
    DeactivateAll();
    // An empty first slot leaves all the cameras switched off.
    if (!vCams.empty() && vCams[0]) vCams[0]->gameObject()->SetActive(true);
}

void VCameraController::ActiveCamera(int vCamId, engine::Transform* follow) {
    // The id is checked before DeactivateAll, so a bad one leaves the current camera running.
    if (vCamId < 0 || vCamId >= static_cast<int>(vCams.size()) || !vCams[static_cast<size_t>(vCamId)]) {
        engine::Debug::LogError("VCameraController: no virtual camera " + std::to_string(vCamId));
        return;
    }
    DeactivateAll();
    engine::VirtualCameraBase* cam = vCams[static_cast<size_t>(vCamId)].get();
    // The target is set before activation, so the camera does not start on its previous one.
    cam->follow = follow;
    cam->gameObject()->SetActive(true);
}

}  // namespace Pellix::Util
