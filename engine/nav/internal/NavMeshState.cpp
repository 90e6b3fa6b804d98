// The parts of a NavMeshData's state that the desktop's tile build and the web page's share.
#include "engine/nav/internal/NavMeshState.h"

#include <atomic>
#include <cmath>

namespace engine {

// The version counts on within one state, while the build number comes from a counter shared by
// all states, so no two resets get the same one.
void ResetNavMeshState(NavMeshDataState& s) {
    static std::atomic<uint64_t> serial{0};
    // The query goes first because it points into the mesh.
    s.query.reset();
    s.mesh.reset();
    s.tiles.reset();
    s.carved.clear();
    s.polygons = 0;
    s.bounds = Bounds();
    ++s.version;
    s.build = ++serial;
}

void MeasureTiles(NavMeshDataState& s) {
    s.polygons = 0;
    // Starts inside out, so the first tile with polygons sets both corners; with none, these
    // infinities never reach the bounds.
    Vector3 lo(INFINITY), hi(-INFINITY);
    const dtNavMesh& mesh = *s.mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header || tile->header->polyCount == 0) continue;
        s.polygons += tile->header->polyCount;
        lo = glm::min(lo, Vector3(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]));
        hi = glm::max(hi, Vector3(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]));
    }
    s.bounds = Bounds();
    if (s.polygons > 0) s.bounds.SetMinMax(lo, hi);
}

}  // namespace engine
