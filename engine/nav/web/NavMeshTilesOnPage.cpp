// Building a NavMeshData in the web build: the page's Recast builds the tiles on its tile cache
// (in the steps of the desktop's build), and carving obstacles rebuild there the tiles they touch.
// The engine keeps the same state: a dtNavMesh standing for the page's mesh, the query, the boxes.
#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/nav/internal/NavMeshState.h"
#include "engine/nav/web/PageNav.h"

namespace engine {

namespace {

// The page's tiles copied into the engine's mesh, then measured.
void Measure(NavMeshDataState& s) {
    pagenav::RefreshTiles(*s.mesh);
    MeasureTiles(s);
}

int MeshOf(const NavMeshDataState& s) { return s.mesh ? pagenav::MeshOf(s.mesh.get()) : 0; }

}  // namespace

bool BuildNavMeshState(NavMeshDataState& s) {
    ResetNavMeshState(s);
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
