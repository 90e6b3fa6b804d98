// Physics queries (rays and sphere casts in world space), project-wide physics settings (gravity,
// the layer collision matrix) and the registration of the physics components for documents.
#pragma once

#include "engine/core/Layers.h"
#include "engine/math/Math.h"

#include <concepts>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction : int { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    GameObject* gameObject() const;
    // The body's transform when the collider moves with one, else the collider's own.
    Transform* transform() const;
};

// Anything with `origin` and `direction` (a camera's screen ray) can be passed as a ray.
template <class R>
concept RayLike = requires(const R& r) {
    { r.origin } -> std::convertible_to<Vector3>;
    { r.direction } -> std::convertible_to<Vector3>;
};

class Physics {
public:
    static constexpr float kInfinity = Mathf::Infinity;

    // The nearest hit along the ray within maxDistance on the masked layers.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray meets (one hit each, its nearest), in the order the physics world
    // finds them: not sorted by distance.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                              uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a sphere of `radius` from origin along direction; the first collider it touches.
    // `hit.distance` is how far the sphere's centre travelled, `hit.point` the touching point.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    template <RayLike R>
    static bool Raycast(const R& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::DefaultRaycastLayers) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
    }
    template <RayLike R>
    static std::vector<RaycastHit> RaycastAll(const R& ray, float maxDistance = kInfinity,
                                              uint32_t layerMask = LayerMask::DefaultRaycastLayers) {
        return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask);
    }
    template <RayLike R>
    static bool SphereCast(const R& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                           uint32_t layerMask = LayerMask::DefaultRaycastLayers) {
        return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask);
    }

    // Pushes transform edits made since the last step into the physics world now (queries do
    // this by themselves once per frame).
    static void SyncTransforms();

    // --- settings shared by every physics world ---
    static Vector3 gravity();
    static void SetGravity(Vector3 value);
    // Whether queries report triggers when asked with UseGlobal (default true).
    static bool queriesHitTriggers;
    // The layer collision matrix: colliders on two ignored layers pass through each other and
    // report no contacts.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Layers that `layer` collides with, as a mask.
    static uint32_t GetLayerCollisionMask(int layer);
    // Bumped by every change of the matrix (worlds re-filter their pairs when it moves).
    static uint64_t settingsVersion();
};

// Makes Rigidbody, BoxCollider, SphereCollider, CapsuleCollider and MeshCollider readable from
// scene and prefab documents.
void RegisterPhysicsComponents();

}  // namespace engine
