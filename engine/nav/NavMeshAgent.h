// NavMeshAgent: moves its object along paths on the scene's navigation meshes (Detour), steering
// toward the next corner with acceleration, braking and turning as set.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

#include <memory>

namespace engine {

struct NavMeshAgentState;

class NavMeshAgent final : public Behaviour {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    // Slow down before the destination (otherwise arrive at full speed and stop there).
    bool autoBraking = true;
    // Stop moving along the path (slowing down with `acceleration`); the path is kept.
    bool isStopped = false;
    bool updatePosition = true;
    bool updateRotation = true;
    bool autoTraverseOffMeshLink = true;  // the meshes built here have no off-mesh links
    float baseOffset = 0.0f;              // height of the object's pivot above the mesh

    // Plans a path to the point on the meshes nearest `target`; false when the agent or the
    // target is off every mesh.
    bool SetDestination(Vector3 target);
    Vector3 destination() const;
    void ResetPath();
    // Places the agent at the mesh point nearest `position` (the path is dropped).
    bool Warp(Vector3 position);

    bool hasPath() const;
    bool pathPending() const;
    // The meshes changed under the path (data swapped or built anew); it is re-planned at the next
    // frame. Tiles rebuilt by obstacles do not make it stale: the path is re-planned in that frame.
    bool isPathStale() const;
    bool isOnNavMesh() const;
    Vector3 velocity() const;
    // The velocity the agent wants this frame (toward the next corner at its wished speed).
    Vector3 desiredVelocity() const;
    float remainingDistance() const;
    Vector3 nextPosition() const;

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

    // Called by NavMeshSystem once per frame.
    void Tick(float dt);

private:
    std::unique_ptr<NavMeshAgentState> state_;
};

}  // namespace engine
