// Rigidbody: makes an object move under physics (gravity, forces, contacts) or, when kinematic,
// be moved by the game while still pushing other bodies. Its colliders are those on its object
// and on children without a body of their own.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

struct BodyState;

// How AddForce reads its vector (values as the usual engine numbers them).
enum class ForceMode : int {
    Force = 0,           // continuous force over the next step, in newtons (uses mass)
    Impulse = 1,         // instant push, in newton seconds (uses mass)
    VelocityChange = 2,  // instant change of velocity, whatever the mass
    Acceleration = 5,    // continuous acceleration over the next step (ignores mass)
};

// Axes a body may not move along or turn around (world axes); flags combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody final : public Behaviour {
public:
    // Settings (plain fields; every operation below applies edits at once, the step otherwise).
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved only by the game (transform, MovePosition); pushes dynamic bodies, ignores forces.
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vector3 velocity() const;
    void SetVelocity(Vector3 value);
    // Radians per second around each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 value);

    // The body's pose as the physics world holds it.
    Vector3 position() const;
    Quaternion rotation() const;

    // Moves the body to `target` at the next physics step (a kinematic body sweeps there, pushing
    // what is in the way); the transform follows after the step.
    void MovePosition(Vector3 target);
    void MoveRotation(Quaternion target);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `position` that falls off linearly to nothing at `radius` (radius 0: no
    // falloff). `upwardsModifier` moves the apparent centre down, lifting bodies more.
    void AddExplosionForce(float explosionForce, Vector3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- physics module internals ---
    BodyState* physicsState = nullptr;
    // Velocities kept while the body is out of the world.
    Vector3 storedVelocity{0};
    Vector3 storedAngularVelocity{0};
};

}  // namespace engine
