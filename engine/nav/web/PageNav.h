// The web build's way to Recast/Detour: the page's navigation module (app/web/page/nav.js), called
// synchronously from the main thread. Meshes and obstacles are named by the page's numbers.
#pragma once

#include <recastnavigation/DetourNavMesh.h>

#include <cstdint>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace engine::pagenav {

// Builds tiles from `sources` in the page; 0 when nothing walkable came out.
int Build(const NavMeshSources& sources, const NavMeshBuildSettings& settings, unsigned short walkableFlag);
void Free(int mesh);
// Polygon count and box of every tile of the mesh.
struct TileInfo {
    int polygons = 0;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
};
std::vector<TileInfo> Tiles(int mesh);
uint64_t RebuiltTiles(int mesh);
// A carved box (turned by yaw about +y); 0 when the mesh holds no more.
int AddBox(int mesh, const float* center, const float* halfExtents, float yaw);
bool RemoveObstacle(int mesh, int obstacle);
// Rebuilds the tiles the added and removed obstacles touch.
void Update(int mesh);

// The page's mesh of a dtNavMesh made by dtAllocNavMesh here (0 for none).
int MeshOf(const dtNavMesh* mesh);
// Makes `mesh` stand for the page's mesh `id` and takes its tiles' headers.
void Attach(dtNavMesh& mesh, int id);
void RefreshTiles(const dtNavMesh& mesh);

}  // namespace engine::pagenav
