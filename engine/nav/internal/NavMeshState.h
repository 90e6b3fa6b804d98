// Navigation internals: the Detour mesh and query behind a NavMeshData, and the scene's added list.
#pragma once

#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <vector>

namespace engine {

struct DetourDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// Carving box of an obstacle as the build saw it (world-space footprint corners and height range).
struct ObstacleBox {
    Vector3 corners[4];
    float minY = 0, maxY = 0;
    bool operator==(const ObstacleBox& o) const;
};

struct NavMeshDataState {
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
    NavMeshSources sources;
    NavMeshBuildSettings settings;
    std::vector<ObstacleBox> obstacles;  // carved into the current build
    Bounds bounds;
    uint64_t version = 0;
    int polygons = 0;
};

// Flags of walkable polygons (agents' filters include them).
inline constexpr unsigned short kWalkableFlag = 1;

// Builds `state` from its sources, settings and obstacles; false when nothing walkable came out.
bool BuildNavMeshState(NavMeshDataState& state);
// The enabled carving obstacles that touch `bounds`.
std::vector<ObstacleBox> ObstaclesTouching(const Bounds& bounds, float agentRadius);

}  // namespace engine
