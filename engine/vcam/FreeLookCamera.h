// A three-ring orbit camera: around its follow target on a horizontal angle (degrees, wrapping)
// and a vertical value 0..1 that slides between the bottom (0), middle (0.5) and top (1) rings,
// each ring a height above the target and a radius. An input provider feeds the two axes.
#pragma once

#include <array>

#include "engine/vcam/VirtualCameraBase.h"

namespace engine {

// One axis of the rig, moved by input at up to `maxSpeed` units per second, speeding up over
// `accelTime` and slowing down over `decelTime` seconds after the input stops.
struct AxisState {
    float value = 0;
    float maxSpeed = 300;
    float accelTime = 0.1f;
    float decelTime = 0.1f;
    float minValue = -180;
    float maxValue = 180;
    bool wrap = true;  // wraps into [minValue, maxValue) instead of clamping
    bool invertInput = false;
    float speed = 0;  // current speed (runtime)

    void Fields(FieldVisitor& visitor);
    void Update(float deltaTime, float input);
    // Wraps or clamps `value` into the range.
    void Normalize();
};

struct OrbitRing {
    float height = 0;
    float radius = 0;
    void Fields(FieldVisitor& visitor);
};

// The source of the rig's axis input; the game derives from it to filter or replace the input.
// Axis 0 turns the rig horizontally, axis 1 vertically, axis 2 is zoom. A disabled provider gives
// no input.
class CameraInputProvider : public Behaviour {
public:
    // The values the default provider reports (set by input code or tests).
    Vector3 axisValues{0.0f};
    virtual float GetAxisValue(int axis);
};

class FreeLookCamera : public VirtualCameraBase {
public:
    enum Ring { Top = 0, Middle = 1, Bottom = 2 };

    AxisState xAxis;  // degrees around the target; 0 puts the camera behind it (on -z) looking along +z
    AxisState yAxis{0.5f, 2.0f, 0.2f, 0.1f, 0.0f, 1.0f, false, false, 0.0f};
    std::array<OrbitRing, 3> orbits{OrbitRing{4.5f, 1.75f}, OrbitRing{2.5f, 3.0f}, OrbitRing{0.4f, 1.3f}};
    // Taken from the rig's own object when not set.
    Ref<CameraInputProvider> inputProvider;
    float positionDamping = 0;
    Vector3 aimOffset{0.0f};

    void Fields(FieldVisitor& visitor) override;

    // Height and radius at a vertical value (straight between neighbouring rings).
    OrbitRing RingAt(float y) const;
    // The camera's offset from the follow target for the current axis values.
    Vector3 OrbitOffset() const;

protected:
    void Awake() override;
    void ComputeState(float deltaTime, CameraState& state) override;
};

}  // namespace engine
