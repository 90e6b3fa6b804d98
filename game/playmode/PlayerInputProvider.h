// PlayerInputProvider: the orbit camera's input source: it reports the pointer's drag as the rig's
// turn axes (and the scroll wheel as zoom), but only for a press that began outside the controls.
#pragma once

#include "engine/input/Input.h"
#include "engine/vcam/FreeLookCamera.h"

class PlayerInputProvider : public engine::CameraInputProvider {
public:
    // How far a drag turns the rig: axis units per screen width (or height) dragged per second.
    static constexpr float kTurnGain = 0.6f;
    static constexpr float kTiltGain = 0.5f;

    engine::ScreenPressAction* press = nullptr;
    bool isScreenPressed = false;
    bool allowsInput = false;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    float GetAxisValue(int axis) override;

private:
    engine::Vector2 look{0.0f};
    engine::Vector2 lastPointer{0.0f};
};
