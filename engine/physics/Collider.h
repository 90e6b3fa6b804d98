// Colliders (box, sphere, capsule, triangle mesh) and the contact records handed to behaviours.
// A collider on an object with a Rigidbody above it (itself or a parent) moves with that body;
// one without is static scenery. Settings are plain fields, picked up at the next physics step.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;

namespace engine {

class Rigidbody;
class GameObject;
class Transform;
struct ColliderState;

class Collider : public Behaviour {
public:
    // A trigger reports overlaps (OnTrigger*) and does not push anything.
    bool isTrigger = false;

    // The body this collider moves with (the nearest active Rigidbody on its object or above).
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider; empty while the collider is not in the physics world.
    Bounds bounds() const;

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- physics module internals ---
    // Values that change the collision shape; compared at each step to notice edits.
    virtual void ShapeKey(std::vector<float>& key) const = 0;
    // Builds the shape in the collider's local frame, scaled by `scale`, with `offset` set to the
    // position of the shape's origin in the collider's local (unscaled) frame.
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale, Vector3& offset) const = 0;
    ColliderState* physicsState = nullptr;
};

class BoxCollider final : public Collider {
public:
    Vector3 center{0};
    Vector3 size{1};

    void Fields(FieldVisitor& visitor) override;
    void ShapeKey(std::vector<float>& key) const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale, Vector3& offset) const override;
};

class SphereCollider final : public Collider {
public:
    Vector3 center{0};
    float radius = 0.5f;

    void Fields(FieldVisitor& visitor) override;
    void ShapeKey(std::vector<float>& key) const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale, Vector3& offset) const override;
};

class CapsuleCollider final : public Collider {
public:
    Vector3 center{0};
    float radius = 0.5f;
    // Full length including both rounded ends (at least 2 * radius).
    float height = 2.0f;
    // Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction = 1;

    void Fields(FieldVisitor& visitor) override;
    void ShapeKey(std::vector<float>& key) const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale, Vector3& offset) const override;
};

// Triangles in the object's local space (faces wound clockwise as seen from their front).
// Non-convex meshes suit static scenery and kinematic bodies; a dynamic body needs `convex`.
class MeshCollider final : public Collider {
public:
    // Collide as the convex hull of the vertices instead of the triangles themselves.
    bool convex = false;

    // Replaces the triangles (three indices per triangle); out-of-range indices are dropped.
    void SetTriangles(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

    void Fields(FieldVisitor& visitor) override;
    void ShapeKey(std::vector<float>& key) const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 scale, Vector3& offset) const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
    uint64_t version_ = 0;
};

// One point where two colliders touch, as seen by the receiver: the normal points from the other
// collider toward the receiver's.
struct ContactPoint {
    Vector3 point{0};
    Vector3 normal{0};
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact between two colliders, described from the receiver's side: `collider` is the other one.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body, nullptr for scenery
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 relativeVelocity{0};  // other body's velocity minus the receiver's
    Vector3 impulse{0};           // total impulse applied to resolve the contact this step
    std::vector<ContactPoint> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    // The contact at `index`, or an empty one when out of range.
    ContactPoint GetContact(int index) const {
        return index >= 0 && index < contactCount() ? contacts[static_cast<size_t>(index)] : ContactPoint{};
    }
};

}  // namespace engine
