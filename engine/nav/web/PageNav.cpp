// Calls into the page's navigation module (window.marvaskNav): each function copies its inputs out
// of the program's memory and writes the answers back.
#include "engine/nav/web/PageNav.h"

#include <recastnavigation/DetourTileCache.h>

#include <emscripten.h>

#include <map>

#include "engine/core/Debug.h"

// Entry points into the page's module.
EM_JS(int, marvask_nav_build, (const float* v, int nv, const uint32_t* idx, int ni, const uint8_t* blocked,
                               const float* set, int flag), {
  if (!window.marvaskNav) { console.error('NavMesh: the page has no navigation module'); return 0; }
  return window.marvaskNav.build(HEAPF32.slice(v >> 2, (v >> 2) + nv * 3), HEAP32.slice(idx >> 2, (idx >> 2) + ni),
    HEAPU8.slice(blocked, blocked + ni / 3), {
      cellSize: HEAPF32[set >> 2], cellHeight: HEAPF32[(set >> 2) + 1], agentSlope: HEAPF32[(set >> 2) + 2],
      agentHeight: HEAPF32[(set >> 2) + 3], agentClimb: HEAPF32[(set >> 2) + 4], agentRadius: HEAPF32[(set >> 2) + 5],
      minRegionArea: HEAPF32[(set >> 2) + 6], tileSize: HEAPF32[(set >> 2) + 7] }, flag);
});
EM_JS(void, marvask_nav_free, (int id), { window.marvaskNav.free(id); });
// Returns how many tiles the mesh has, not how many were copied, so that Tiles can tell when its
// buffer was too small.
EM_JS(int, marvask_nav_tiles, (int id, float* out, int max), {
  const t = window.marvaskNav.tiles(id);
  const n = Math.min(max, t.length / 7);
  for (let i = 0; i < n * 7; ++i) HEAPF32[(out >> 2) + i] = t[i];
  return t.length / 7;
});
// A double carries whole counts exactly up to 2^53, where an int would stop at 32 bits.
EM_JS(double, marvask_nav_rebuilt, (int id), { return window.marvaskNav.rebuiltTiles(id); });
EM_JS(int, marvask_nav_add_box, (int id, const float* c, const float* h, float yaw), {
  return window.marvaskNav.addBox(id, Array.from(HEAPF32.subarray(c >> 2, (c >> 2) + 3)),
                                  Array.from(HEAPF32.subarray(h >> 2, (h >> 2) + 3)), yaw);
});
EM_JS(int, marvask_nav_remove, (int id, int ob), { return window.marvaskNav.removeObstacle(id, ob) ? 1 : 0; });
EM_JS(void, marvask_nav_update, (int id), { window.marvaskNav.update(id); });

namespace {

// The page's mesh and tile headers behind each dtNavMesh made here (navigation runs on the main
// thread only).
struct Attached {
    int id = 0;
    // The tiles' header pointers point into this vector, so it must not be resized without setting
    // them again.
    std::vector<dtMeshHeader> headers;
    // Detour's tiles are made as zeroed memory (the type has no constructor to call).
    std::vector<unsigned char> tileMemory;
    int tileCount = 0;
    dtMeshTile* tiles() { return reinterpret_cast<dtMeshTile*>(tileMemory.data()); }
};
// Keyed by the mesh's address, because dtNavMesh is Detour's own type and has no field for the
// page's number. A map keeps its entries in place while others come and go. The destructor must
// erase its entry, or a later mesh at the same address would inherit it.
std::map<const dtNavMesh*, Attached>& AttachedMeshes() {
    static std::map<const dtNavMesh*, Attached> meshes;
    return meshes;
}

}  // namespace

namespace engine::pagenav {

int Build(const NavMeshSources& sources, const NavMeshBuildSettings& s, unsigned short walkableFlag) {
    // One byte per triangle: the bridge reads a third as many bytes as there are indices, so 12
    // indices need 4 areas.
    std::vector<uint8_t> blocked(sources.areas.size());
    for (size_t i = 0; i < blocked.size(); ++i) blocked[i] = sources.areas[i] == NavMeshArea::NotWalkable ? 1 : 0;
    // The order is a contract with marvask_nav_build, which reads these values by position; change
    // both together.
    const float set[8] = {s.cellSize,    s.cellHeight,  s.agentSlope,    s.agentHeight,
                          s.agentClimb,  s.agentRadius, s.minRegionArea, static_cast<float>(s.tileSize)};
    // The cast needs Vector3 to be three packed floats, as the bridge reads three per vertex.
    return marvask_nav_build(reinterpret_cast<const float*>(sources.vertices.data()),
                             static_cast<int>(sources.vertices.size()), sources.indices.data(),
                             static_cast<int>(sources.indices.size()), blocked.data(), set, walkableFlag);
}

void Free(int mesh) {
    if (mesh) marvask_nav_free(mesh);
}

std::vector<TileInfo> Tiles(int mesh) {
    std::vector<float> raw(7 * 64);
    int n = marvask_nav_tiles(mesh, raw.data(), 64);
    // With 100 tiles the first call copies 64 and returns 100; the buffer then grows to 700 floats
    // and the second call fetches them all.
    if (n > 64) {
        raw.resize(static_cast<size_t>(n) * 7);
        n = marvask_nav_tiles(mesh, raw.data(), n);
    }
    std::vector<TileInfo> out(static_cast<size_t>(n));
    for (size_t i = 0; i < out.size(); ++i) {
        const float* t = &raw[i * 7];
        out[i].polygons = static_cast<int>(t[0]);
        for (int k = 0; k < 3; ++k) out[i].bmin[k] = t[1 + k], out[i].bmax[k] = t[4 + k];
    }
    return out;
}

uint64_t RebuiltTiles(int mesh) { return mesh ? static_cast<uint64_t>(marvask_nav_rebuilt(mesh)) : 0; }

int AddBox(int mesh, const float* center, const float* halfExtents, float yaw) {
    return marvask_nav_add_box(mesh, center, halfExtents, yaw);
}

bool RemoveObstacle(int mesh, int obstacle) { return marvask_nav_remove(mesh, obstacle) != 0; }

// The copied tile headers are out of date after this, so CarveObstacles follows it with
// RefreshTiles.
void Update(int mesh) { marvask_nav_update(mesh); }

// Uses find, so asking adds no entry; a null or unattached mesh gives 0.
int MeshOf(const dtNavMesh* mesh) {
    auto found = AttachedMeshes().find(mesh);
    return found == AttachedMeshes().end() ? 0 : found->second.id;
}

// From here on the dtNavMesh owns the page's mesh, and its destructor frees it, which also covers
// the early returns in BuildNavMeshState. The id is set first because RefreshTiles reads it.
void Attach(dtNavMesh& mesh, int id) {
    AttachedMeshes()[&mesh].id = id;
    RefreshTiles(mesh);
}

// Refills both vectors, so tile pointers obtained from getTile before this call are no longer
// valid. The mesh can be const because the change is in the side table.
void RefreshTiles(const dtNavMesh& mesh) {
    Attached& a = AttachedMeshes()[&mesh];
    std::vector<TileInfo> tiles = Tiles(a.id);
    // Sized in one go, before the loop takes the addresses of its elements.
    a.headers.assign(tiles.size(), dtMeshHeader{});
    a.tileMemory.assign(tiles.size() * sizeof(dtMeshTile), 0);
    a.tileCount = static_cast<int>(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        a.headers[i].polyCount = tiles[i].polygons;
        for (int k = 0; k < 3; ++k) a.headers[i].bmin[k] = tiles[i].bmin[k], a.headers[i].bmax[k] = tiles[i].bmax[k];
        a.tiles()[i].header = &a.headers[i];
    }
}

}  // namespace engine::pagenav

// ---------------------------------------------------------------------------------------------
// The parts of dtNavMesh the engine reads: its tiles' headers.
// ---------------------------------------------------------------------------------------------
dtNavMesh* dtAllocNavMesh() { return new dtNavMesh; }
void dtFreeNavMesh(dtNavMesh* mesh) { delete mesh; }
dtNavMesh::dtNavMesh() = default;
dtNavMesh::~dtNavMesh() {
    auto found = AttachedMeshes().find(this);
    if (found == AttachedMeshes().end()) return;
    // The page's mesh is freed before the entry is erased, since the id lives in the entry.
    engine::pagenav::Free(found->second.id);
    AttachedMeshes().erase(found);
}
int dtNavMesh::getMaxTiles() const {
    auto found = AttachedMeshes().find(this);
    return found == AttachedMeshes().end() ? 0 : found->second.tileCount;
}
// Gives null for an index out of range or an unattached mesh; other pointers hold until the next
// RefreshTiles or the mesh's end.
const dtMeshTile* dtNavMesh::getTile(int i) const {
    auto found = AttachedMeshes().find(this);
    if (found == AttachedMeshes().end() || i < 0 || i >= found->second.tileCount) return nullptr;
    return &found->second.tiles()[i];
}

// The tile cache lives in the page: the web build makes no dtTileCache of its own to free.
#include <recastnavigation/DetourTileCache.h>
// DetourDeleter refers to this function, so the web build has to define it too; a null cache is
// ignored.
void dtFreeTileCache(dtTileCache* cache) {
    if (cache) engine::Debug::LogError("NavMesh: a tile cache was made outside the page");
}
