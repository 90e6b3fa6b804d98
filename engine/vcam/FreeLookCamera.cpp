// Three-ring orbit camera and its axis input.
#include "engine/vcam/FreeLookCamera.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Axis
// ---------------------------------------------------------------------------------------------
void AxisState::Fields(FieldVisitor& v) {
    MARVASK_FIELD(v, value);
    MARVASK_FIELD(v, maxSpeed);
    MARVASK_FIELD(v, accelTime);
    MARVASK_FIELD(v, decelTime);
    MARVASK_FIELD(v, minValue);
    MARVASK_FIELD(v, maxValue);
    MARVASK_FIELD(v, wrap);
    MARVASK_FIELD(v, invertInput);
}

void AxisState::Normalize() {
    // An empty or reversed range means no limit: the value stays as it is, and Repeat is not given
    // a zero length.
    if (maxValue <= minValue) return;
    if (wrap) {
        // The range is shifted to start at 0 for Repeat and then back: in -180..180, a value of
        // 190 becomes 370, then 10, then -170.
        value = minValue + Mathf::Repeat(value - minValue, maxValue - minValue);
        // Rounding in the sum can land exactly on maxValue, which the half-open range excludes.
        if (value >= maxValue) value = minValue;
    } else {
        float clamped = Mathf::Clamp(value, minValue, maxValue);
        // Running into a limit drops the speed, so input the other way moves the axis at once
        // instead of first braking.
        if (clamped != value) speed = 0;
        value = clamped;
    }
}

void AxisState::Update(float deltaTime, float input) {
    // A step without time changes nothing, so the range is not applied to the value either.
    if (deltaTime <= 0.0f) return;
    if (invertInput) input = -input;
    float target = input * maxSpeed;
    // Input this close to zero counts as released: the axis then heads for speed 0 over decelTime.
    bool pushing = std::fabs(input) > 1e-4f;
    float time = pushing ? accelTime : decelTime;
    if (!pushing) target = 0;
    // A time of zero or less sets the speed at once and avoids the division. Otherwise the step is
    // a share of maxSpeed: 300 over 0.1 s with a 0.02 s frame changes the speed by at most 60.
    if (time <= 0.0f)
        speed = target;
    else
        speed = Mathf::MoveTowards(speed, target, maxSpeed / time * deltaTime);
    value += speed * deltaTime;
    Normalize();
}

void OrbitRing::Fields(FieldVisitor& v) {
    MARVASK_FIELD(v, height);
    MARVASK_FIELD(v, radius);
}

float CameraInputProvider::GetAxisValue(int axis) {
    // Only indices 0 to 2 exist in the vector; others read as no input.
    if (axis < 0 || axis > 2) return 0;
    return axisValues[axis];
}

// ---------------------------------------------------------------------------------------------
// Rig
// ---------------------------------------------------------------------------------------------
void FreeLookCamera::Fields(FieldVisitor& v) {
    VirtualCameraBase::Fields(v);
    MARVASK_FIELD(v, xAxis);
    MARVASK_FIELD(v, yAxis);
    MARVASK_FIELD(v, orbits);
    MARVASK_FIELD(v, inputProvider);
    MARVASK_FIELD(v, positionDamping);
    MARVASK_FIELD(v, aimOffset);
}

void FreeLookCamera::Awake() {
    // A provider that is already set is kept.
    if (!inputProvider) inputProvider = GetComponent<CameraInputProvider>();
}

OrbitRing FreeLookCamera::RingAt(float y) const {
    y = Mathf::Clamp01(y);
    const OrbitRing& bottom = orbits[Bottom];
    const OrbitRing& middle = orbits[Middle];
    const OrbitRing& top = orbits[Top];
    // The array runs from top to bottom while y rises from bottom to top. At y 0.25 the default
    // rings give t 0.5 between bottom and middle: height 1.45 and radius 2.15. At exactly 0.5 the
    // upper half starts with t 0, which is the middle ring itself, so the path has no jump there.
    const OrbitRing& a = y < 0.5f ? bottom : middle;
    const OrbitRing& b = y < 0.5f ? middle : top;
    float t = y < 0.5f ? y * 2.0f : (y - 0.5f) * 2.0f;
    return {Mathf::LerpUnclamped(a.height, b.height, t), Mathf::LerpUnclamped(a.radius, b.radius, t)};
}

Vector3 FreeLookCamera::OrbitOffset() const {
    OrbitRing ring = RingAt(yAxis.value);
    // Only the horizontal angle turns the offset; the target's own rotation plays no part.
    return Quat::Euler(0, xAxis.value, 0) * Vector3(0, ring.height, -ring.radius);
}

void FreeLookCamera::ComputeState(float deltaTime, CameraState& state) {
    CameraInputProvider* provider = inputProvider.get();
    bool input = provider && provider->isActiveAndEnabled();
    // Both axes are updated even without usable input, so a moving rig slows to a stop instead of
    // freezing. This comes before OrbitOffset, which reads the new values.
    xAxis.Update(deltaTime, input ? provider->GetAxisValue(0) : 0.0f);
    yAxis.Update(deltaTime, input ? provider->GetAxisValue(1) : 0.0f);

    std::optional<Vector3> followPoint, aimPoint;
    if (Transform* target = follow.get()) followPoint = target->position() + OrbitOffset();
    // Without a look-at target the rig looks at the one it follows.
    if (Transform* target = lookAt ? lookAt.get() : follow.get()) aimPoint = target->position() + aimOffset;
    Place(state, followPoint, aimPoint, positionDamping, deltaTime);
}

}  // namespace engine
