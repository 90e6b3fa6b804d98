// Physics module internals: what the Bullet world keeps for each collider and body.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine {

// userIndex of Bullet collision objects: which record their user pointer names.
inline constexpr int kObjectCollider = 1;  // ColliderState (scenery, or a trigger riding on a body)
inline constexpr int kObjectBody = 2;      // BodyState

struct ColliderState {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    Vector3 shapeOffset{0};  // shape origin in the collider's local (unscaled) frame
    std::vector<float> key;  // shape settings and world scale the shape was built from
    bool built = false;
    bool trigger = false;
    int layer = 0;
    Rigidbody* owner = nullptr;  // the body it moves with, nullptr for scenery
    // Scenery and triggers riding on a body have their own collision object; a solid collider of a
    // body is child `childIndex` of the body's compound shape.
    std::unique_ptr<btCollisionObject> object;
    int childIndex = -1;
    btTransform relative = btTransform::getIdentity();  // shape pose relative to the owner body
    Vector3 lastPosition{0};
    Quaternion lastRotation{1, 0, 0, 0};
};

struct BodyState {
    Rigidbody* body = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<ColliderState*> parts;     // solid colliders, in compound child order
    std::vector<ColliderState*> triggers;  // trigger colliders that ride on the body
    uint32_t layerUnion = 0;               // layers of every part (ray pre-filter)
    bool dirty = true;
    // Settings the Bullet body was made with.
    float mass = 0;
    bool kinematic = false;
    bool gravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    float drag = -1, angularDrag = -1;
    int layer = 0;
    // Transform pose as of the last sync (an edit since then teleports the body).
    Vector3 lastPosition{0};
    Quaternion lastRotation{1, 0, 0, 0};
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition{0};
    Quaternion moveRotation{1, 0, 0, 0};
};

inline btVector3 ToBullet(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBullet(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBullet(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBullet(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine
