// Building a NavMeshData in the web build: the page's Recast builds the tiles on its tile cache
// (in the steps of the desktop's build), and carving obstacles rebuild there the tiles they touch.
// The engine keeps the same state: a dtNavMesh standing for the page's mesh, the query, the boxes.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/nav/internal/NavMeshState.h"
#include "engine/nav/web/PageNav.h"

namespace engine {

namespace {

uint64_t NextBuildSerial() {
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

// The polygon count and box of every built tile.
void Measure(NavMeshDataState& s) {
    pagenav::RefreshTiles(*s.mesh);
    s.polygons = 0;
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

int MeshOf(const NavMeshDataState& s) { return s.mesh ? pagenav::MeshOf(s.mesh.get()) : 0; }

}  // namespace

bool BuildNavMeshState(NavMeshDataState& s) {
    s.query.reset();
    s.mesh.reset();
    s.tiles.reset();
    s.carved.clear();
    s.polygons = 0;
    s.bounds = Bounds();
    ++s.version;
    s.build = NextBuildSerial();
    if (s.sources.indices.empty() || !(s.settings.cellSize > 0) || !(s.settings.cellHeight > 0)) return false;
    int id = pagenav::Build(s.sources, s.settings, kWalkableFlag);
    if (!id) return false;
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh(dtAllocNavMesh());
    pagenav::Attach(*mesh, id);
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query(dtAllocNavMeshQuery());
    if (dtStatusFailed(query->init(mesh.get(), 4096))) return false;
    s.mesh = std::move(mesh);
    s.query = std::move(query);
    Measure(s);
    if (s.polygons == 0) {
        s.query.reset();
        s.mesh.reset();
        return false;
    }
    return true;
}

bool CarveObstacles(NavMeshDataState& s, const std::vector<ObstacleBox>& boxes) {
    const int id = MeshOf(s);
    if (!id) {
        s.carved.clear();
        return false;
    }
    bool changed = false;
    // Gone or changed: out first, so the freed slots can take the new boxes.
    std::vector<CarvedObstacle> kept;
    for (CarvedObstacle& c : s.carved) {
        if (std::find(boxes.begin(), boxes.end(), c.box) != boxes.end()) {
            kept.push_back(std::move(c));
            continue;
        }
        for (dtObstacleRef ref : c.refs)
            if (!pagenav::RemoveObstacle(id, static_cast<int>(ref)))
                Debug::LogError("NavMeshObstacle: a carved box could not be taken out of the mesh");
        changed = true;
    }
    for (const ObstacleBox& box : boxes) {
        auto found = std::find_if(kept.begin(), kept.end(), [&](const CarvedObstacle& c) { return c.box == box; });
        if (found != kept.end()) continue;
        CarvedObstacle carved{box, {}, 0};
        if (int ref = pagenav::AddBox(id, &box.center.x, &box.halfExtents.x, box.yaw))
            carved.refs.push_back(static_cast<dtObstacleRef>(ref));
        kept.push_back(std::move(carved));
        changed = true;
    }
    s.carved = std::move(kept);
    if (!changed) return false;
    pagenav::Update(id);
    ++s.version;
    Measure(s);
    return true;
}

uint64_t RebuiltTiles(const NavMeshDataState& s) { return pagenav::RebuiltTiles(MeshOf(s)); }

}  // namespace engine
