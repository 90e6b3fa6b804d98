// Rigidbody operations on the Bullet body behind it (velocities, moves, forces, explosions).
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsState.h"

namespace engine {

namespace {
// The Bullet body after applying pending edits, or nullptr while the body is out of the world.
btRigidBody* Prepared(Rigidbody* rb) {
    // The state is read only after Prepare has run, so callers get the body as it stands once
    // pending edits are applied.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Prepare(rb);
    return rb->physicsState ? rb->physicsState->rigid.get() : nullptr;
}
// Skips Prepare, so the const getters change nothing and may not reflect setting edits still
// pending.
btRigidBody* Built(const Rigidbody* rb) { return rb->physicsState ? rb->physicsState->rigid.get() : nullptr; }
}  // namespace

Vector3 Rigidbody::velocity() const {
    const btRigidBody* b = Built(this);
    // Without a Bullet body this returns the value SetVelocity last stored, so a velocity set
    // while out of the world can still be read back.
    return b ? FromBullet(b->getLinearVelocity()) : storedVelocity;
}

void Rigidbody::SetVelocity(Vector3 value) {
    if (btRigidBody* b = Prepared(this); b && !isKinematic) {
        // The factor multiplies per axis: with Y frozen it is (1, 0, 1), so a value of (3, 4, 5)
        // becomes (3, 0, 5).
        b->setLinearVelocity(ToBullet(value) * b->getLinearFactor());  // frozen axes stay still
        b->activate(true);
    } else {
        // A kinematic body ignores the requested velocity and clears the stored one.
        storedVelocity = isKinematic ? Vector3(0) : value;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    const btRigidBody* b = Built(this);
    return b ? FromBullet(b->getAngularVelocity()) : storedAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
    if (btRigidBody* b = Prepared(this); b && !isKinematic) {
        b->setAngularVelocity(ToBullet(value) * b->getAngularFactor());
        b->activate(true);
    } else {
        storedAngularVelocity = isKinematic ? Vector3(0) : value;
    }
}

Vector3 Rigidbody::position() const {
    const btRigidBody* b = Built(this);
    return b ? FromBullet(b->getWorldTransform().getOrigin()) : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    const btRigidBody* b = Built(this);
    return b ? FromBullet(b->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::MovePosition(Vector3 target) {
    Prepared(this);
    // The target is only recorded here, so a second call before it is consumed replaces the first.
    // With no state to hold it, the transform moves at once.
    if (BodyState* s = physicsState) {
        s->hasMovePosition = true;
        s->movePosition = target;
    } else {
        transform()->SetPosition(target);
    }
}

void Rigidbody::MoveRotation(Quaternion target) {
    Prepared(this);
    if (BodyState* s = physicsState) {
        s->hasMoveRotation = true;
        s->moveRotation = glm::normalize(target);
    } else {
        transform()->SetRotation(target);
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* b = Prepared(this);
    // Unlike velocities, forces are dropped rather than stored when there is no body to take them.
    if (!b || isKinematic) return;
    btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        // Dividing by the inverse mass multiplies by mass: at 2 kg the inverse is 0.5, so an
        // acceleration of 3 becomes a force of 6.
        case ForceMode::Acceleration: b->applyCentralForce(f / b->getInvMass()); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* b = Prepared(this);
    if (!b || isKinematic) return;
    btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        // Inverting the inverse inertia tensor gives the world inertia, which turns an angular
        // acceleration into the torque that produces it.
        case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    // Range, falloff and direction all use this lowered centre, so the modifier changes the
    // strength as well as the angle.
    Vector3 centre = position - Vector3(0, upwardsModifier, 0);
    Vector3 away = this->position() - centre;
    float distance = glm::length(away);
    if (radius > 0 && distance > radius) return;
    // At radius 10 and distance 4 the factor is 0.6; at distance 10 it reaches 0.
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // A body at the centre has no direction to normalise, so it is pushed straight up instead of
    // dividing by zero.
    Vector3 direction = distance > 1e-6f ? away / distance : Vectors::up;
    AddForce(direction * explosionForce * falloff, mode);
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* b = Built(this);
    // A body out of the world reports false, not asleep.
    return b && !b->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Prepared(this)) b->activate(true);
}

void Rigidbody::Fields(FieldVisitor& visitor) {
    // Only settings are visited after the base fields; stored velocities and the physics state are
    // left out.
    Behaviour::Fields(visitor);
    MARVASK_FIELD(visitor, mass);
    MARVASK_FIELD(visitor, drag);
    MARVASK_FIELD(visitor, angularDrag);
    MARVASK_FIELD(visitor, useGravity);
    MARVASK_FIELD(visitor, isKinematic);
    MARVASK_FIELD(visitor, constraints);
}

void Rigidbody::OnEnable() {
    // With no world yet this does nothing; a world created later picks up existing bodies in its
    // constructor.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddBody(this);
}
void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveBody(this);
}
void Rigidbody::OnDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveBody(this);
}

}  // namespace engine
