// Navigation internals: the tiled Detour mesh, its query and tile cache behind a NavMeshData, and
// the obstacles carved into it.
#pragma once

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>

#include <memory>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/internal/TileCacheSupport.h"

namespace engine {

struct DetourDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    void operator()(dtTileCache* c) const { dtFreeTileCache(c); }
};

// The box an obstacle carves, as the tile cache takes it: world centre and half extents (already
// grown by the agent radius) and a turn about +y in radians (0: axis-aligned).
struct ObstacleBox {
    int obstacle = 0;  // instance id of the NavMeshObstacle
    Vector3 center{0};
    Vector3 halfExtents{0};
    float yaw = 0;
    bool operator==(const ObstacleBox& o) const = default;
};

// One obstacle as carved: its box and the tile-cache obstacles it was cut into (a box that spans
// more tiles than one tile-cache obstacle may touch is split).
struct CarvedObstacle {
    ObstacleBox box;
    std::vector<dtObstacleRef> refs;
    int tilesTouched = 0;
};

// The stored tile layers and what the tile cache needs to rebuild tiles from them. Kept on the heap
// so the cache's pointers to its helpers survive moving the state.
struct NavMeshTileCache {
    explicit NavMeshTileCache(unsigned short walkableFlag) : process(walkableFlag) {}
    RunLengthCompressor compressor;
    LinearTileAllocator allocator;
    WalkableFlagProcess process;
    std::unique_ptr<dtTileCache, DetourDeleter> cache;
    int tilesX = 0, tilesZ = 0;
    uint64_t resetsAfterBuild = 0;  // allocator resets once the build was done
};

struct NavMeshDataState {
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
    std::unique_ptr<NavMeshTileCache> tiles;
    NavMeshSources sources;
    NavMeshBuildSettings settings;
    std::vector<CarvedObstacle> carved;  // in the current tiles
    Bounds bounds;
    uint64_t version = 0;  // bumped by every build and every tile update
    uint64_t build = 0;    // serial of the whole build the tiles come from (unique per run)
    int polygons = 0;
};

// Flags of walkable polygons (agents' filters include them).
inline constexpr unsigned short kWalkableFlag = 1;

// Empties `state` for a new build: no mesh, query, tiles or carved boxes; a new version and build serial.
void ResetNavMeshState(NavMeshDataState& state);
// The polygon count and box of every built tile of `state`'s mesh.
void MeasureTiles(NavMeshDataState& state);
// Rasterises `state`'s sources into tile layers, fills the tile cache and builds every tile; false
// when nothing walkable came out. Carves nothing: call CarveObstacles afterwards.
bool BuildNavMeshState(NavMeshDataState& state);
// Makes the carved obstacles of `state` the given boxes: removes the ones gone or changed, adds the
// new ones, and rebuilds only the tiles they touch. True when anything changed (the version is bumped).
bool CarveObstacles(NavMeshDataState& state, const std::vector<ObstacleBox>& boxes);
// The enabled carving obstacles that touch `bounds`.
std::vector<ObstacleBox> ObstaclesTouching(const Bounds& bounds, float agentRadius);
// Tiles rebuilt by obstacle changes since the whole build.
uint64_t RebuiltTiles(const NavMeshDataState& state);

}  // namespace engine
