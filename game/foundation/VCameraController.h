// The 2D virtual-camera switcher: a few virtual cameras over one output camera, with an
// orthographic size kept between a floor of 9 and what the confining area allows.
#pragma once

#include <vector>

#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/CameraConfiner2D.h"
#include "engine/vcam/VirtualCameraBase.h"
#include "game/foundation/Singleton.h"

namespace Pellix::Util {

class VCameraController : public Singleton<VCameraController> {
public:
    std::vector<engine::Ref<engine::VirtualCameraBase>> vCams{2};
    // The rig's brain on the output camera (knows the output and the active virtual camera).
    engine::Ref<engine::CameraBrain> brain;
    // The confining area.
    engine::Ref<engine::ConfinerArea2D> polygonCollider2D;
    float initOrthographicSize = 0;

    void Fields(engine::FieldVisitor& visitor) override;

    float InitOrthographicSize() const { return initOrthographicSize; }
    // Reads the output camera's size.
    float OrthographicSize() const;
    // Sets the active virtual camera's lens size: 9 when `value` < 9, else the smallest of
    // `value` and the two confiner values.
    void SetOrthographicSize(float value);
    // (confiner half-width / screen aspect, confiner half-height); unbounded without an area.
    engine::Vector2 CameraConfiner() const;

    // Deactivates every virtual camera, then activates vCams[0].
    void ActiveMainCamera();
    // Deactivates every virtual camera, then makes vCams[vCamId] follow `follow` and activates it.
    // An id without a camera changes nothing (and is logged).
    void ActiveCamera(int vCamId, engine::Transform* follow);

protected:
    void Start() override;

private:
    void DeactivateAll();
};

}  // namespace Pellix::Util
