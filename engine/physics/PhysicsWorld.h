// PhysicsWorld: the Bullet world behind the physics components, joined to the frame loop. It steps
// at every fixed step, keeps bodies and transforms in sync both ways and reports contacts to the
// behaviours on both objects after FixedUpdate. The program (or a test) makes one per engine.
#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

#include <memory>

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public EngineSystem {
public:
    // Joins `engine`'s loop and picks up every collider and body already in its scenes.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the running engine, nullptr when none was made.
    static PhysicsWorld* Current();

    void OnFixedStep(float dt) override;
    void OnAfterFixedUpdate(float dt) override;
    void OnObjectDestroyed(Object* object) override;

    // --- used by the components and queries ---
    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    // Applies pending edits of `body`'s settings and colliders now (before an operation on it).
    void Prepare(Rigidbody* body);
    // Brings the world up to date with the scene (structure, settings, transforms).
    void Sync();
    // Sync() unless it already ran this frame.
    void SyncForQuery();

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask, bool hitTriggers,
                 std::vector<RaycastHit>* all, RaycastHit* nearest);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, uint32_t mask,
                    bool hitTriggers, RaycastHit& hit);

    int bodyCount() const;
    int colliderCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
