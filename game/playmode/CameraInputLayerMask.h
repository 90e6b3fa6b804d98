// CameraInputLayerMask: lets the orbit camera listen only to presses that do not begin on the
// controls: at each press it switches the camera's input provider on, or off when the pointer is
// over UI on one of the `passLayerMask` layers; the provider goes off again at release.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/vcam/FreeLookCamera.h"

class CameraInputLayerMask : public engine::Behaviour {
public:
    engine::ScreenPressAction* screenPress = nullptr;
    uint32_t passLayerMask = 0;
    // Taken from the same object when not set.
    engine::Ref<engine::CameraInputProvider> inputProvider;
    bool isScreenPressed = false;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
};
