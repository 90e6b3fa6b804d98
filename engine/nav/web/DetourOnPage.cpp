// Detour's queries and path corridor as the engine calls them, answered by the page's Detour (the
// navigation module of the web build): nearest polygon, path, straight path, surface moves and
// heights are the module's; the corridor keeps the path the module planned and trims it as the
// agent moves, in the way Detour's own corridor does.
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/nav/web/PageNav.h"

// Entry points into the page's module.
EM_JS(unsigned, marvask_nav_nearest, (int id, const float* c, const float* e, int inc, int exc, uint32_t* ref,
                                      float* pt), {
  const r = window.marvaskNav.nearest(id, Array.from(HEAPF32.subarray(c >> 2, (c >> 2) + 3)),
                                      Array.from(HEAPF32.subarray(e >> 2, (e >> 2) + 3)), inc, exc);
  HEAPU32[ref >> 2] = r.ref;
  if (r.ref && pt) for (let k = 0; k < 3; ++k) HEAPF32[(pt >> 2) + k] = r.point[k];
  return r.status >>> 0;
});
// Pointers arrive as byte addresses, so >> 2 turns them into indices of the 32-bit heap views. >>>
// 0 makes the references unsigned again, since 32-bit integers reach JavaScript signed.
EM_JS(unsigned, marvask_nav_find_path, (int id, uint32_t a, uint32_t b, const float* s, const float* e, int inc,
                                        int exc, uint32_t* path, int* count, int max), {
  const r = window.marvaskNav.findPath(id, a >>> 0, b >>> 0, Array.from(HEAPF32.subarray(s >> 2, (s >> 2) + 3)),
                                       Array.from(HEAPF32.subarray(e >> 2, (e >> 2) + 3)), inc, exc, max);
  const n = Math.min(max, r.polys.length);
  for (let i = 0; i < n; ++i) HEAPU32[(path >> 2) + i] = r.polys[i];
  HEAP32[count >> 2] = n;
  return r.status >>> 0;
});
// Bit 31 is Detour's failure flag: on failure, out and over keep what the caller had in them.
EM_JS(unsigned, marvask_nav_closest, (int id, uint32_t ref, const float* p, float* out, int* over), {
  const r = window.marvaskNav.closestPointOnPoly(id, ref >>> 0, Array.from(HEAPF32.subarray(p >> 2, (p >> 2) + 3)));
  if (!(r.status & 0x80000000)) {
    for (let k = 0; k < 3; ++k) HEAPF32[(out >> 2) + k] = r.point[k];
    HEAP32[over >> 2] = r.over ? 1 : 0;
  }
  return r.status >>> 0;
});
// Leaves *h alone on failure; movePosition relies on that to keep the old height.
EM_JS(unsigned, marvask_nav_height, (int id, uint32_t ref, const float* p, float* h), {
  const r = window.marvaskNav.polyHeight(id, ref >>> 0, Array.from(HEAPF32.subarray(p >> 2, (p >> 2) + 3)));
  if (!(r.status & 0x80000000)) HEAPF32[h >> 2] = r.height;
  return r.status >>> 0;
});
// The points come as one flat array with three floats a corner, so corner 2 sits at 6 to 8; the
// corner count is taken from r.flags. flags and refs may be null.
EM_JS(unsigned, marvask_nav_straight, (int id, const float* s, const float* e, const uint32_t* path, int n,
                                       float* pts, uint8_t* flags, uint32_t* refs, int* count, int max, int opt), {
  const r = window.marvaskNav.straightPath(id, Array.from(HEAPF32.subarray(s >> 2, (s >> 2) + 3)),
                                           Array.from(HEAPF32.subarray(e >> 2, (e >> 2) + 3)),
                                           HEAPU32.slice(path >> 2, (path >> 2) + n), max, opt);
  const k = Math.min(max, r.flags.length);
  for (let i = 0; i < k; ++i) {
    for (let j = 0; j < 3; ++j) HEAPF32[(pts >> 2) + i * 3 + j] = r.points[i * 3 + j];
    // flags points to bytes, so its address indexes HEAPU8 without a shift.
    if (flags) HEAPU8[flags + i] = r.flags[i];
    if (refs) HEAPU32[(refs >> 2) + i] = r.refs[i];
  }
  HEAP32[count >> 2] = k;
  return r.status >>> 0;
});
// movePosition takes the last entry of visited as the polygon the move ended on, so the list must
// be in walking order.
EM_JS(unsigned, marvask_nav_move, (int id, uint32_t ref, const float* s, const float* e, int inc, int exc,
                                   float* out, uint32_t* visited, int* count, int max), {
  const r = window.marvaskNav.moveAlongSurface(id, ref >>> 0, Array.from(HEAPF32.subarray(s >> 2, (s >> 2) + 3)),
                                               Array.from(HEAPF32.subarray(e >> 2, (e >> 2) + 3)), inc, exc, max);
  const k = Math.min(max, r.visited.length);
  for (let i = 0; i < 3; ++i) HEAPF32[(out >> 2) + i] = r.point[i];
  for (let i = 0; i < k; ++i) HEAPU32[(visited >> 2) + i] = r.visited[i];
  HEAP32[count >> 2] = k;
  return r.status >>> 0;
});

namespace {

int MeshOf(const dtNavMesh* mesh) { return engine::pagenav::MeshOf(mesh); }

}  // namespace

// Detour's filter wants a flag in common with the include mask and none from the exclude mask, so
// the default accepts polygons with at least one flag set. The calls below hand the page these two
// masks.
dtQueryFilter::dtQueryFilter() : m_includeFlags(0xffff), m_excludeFlags(0) {
    std::fill(std::begin(m_areaCost), std::end(m_areaCost), 1.0f);
}

dtNavMeshQuery* dtAllocNavMeshQuery() { return new dtNavMeshQuery; }
void dtFreeNavMeshQuery(dtNavMeshQuery* query) { delete query; }
// The searches run in the page, so the node pools and the open list stay null and the destructor
// has nothing to release; m_nav is borrowed.
dtNavMeshQuery::dtNavMeshQuery() : m_nav(nullptr), m_tinyNodePool(nullptr), m_nodePool(nullptr), m_openList(nullptr) {
    std::memset(&m_query, 0, sizeof(m_query));
}
dtNavMeshQuery::~dtNavMeshQuery() = default;

// The mesh must be attached to a page mesh first, or MeshOf gives 0 and this fails. It must also
// outlive the query, because each call looks up the page's number through m_nav. The node count
// goes unused.
dtStatus dtNavMeshQuery::init(const dtNavMesh* nav, const int) {
    m_nav = nav;
    return MeshOf(nav) ? DT_SUCCESS : DT_FAILURE | DT_INVALID_PARAM;
}

// nearestRef is written on every call, nearestPt only when a polygon was found and the pointer is
// not null. A reference of 0 means none was found.
dtStatus dtNavMeshQuery::findNearestPoly(const float* center, const float* halfExtents, const dtQueryFilter* filter,
                                         dtPolyRef* nearestRef, float* nearestPt) const {
    return marvask_nav_nearest(MeshOf(m_nav), center, halfExtents, filter->getIncludeFlags(),
                               filter->getExcludeFlags(), nearestRef, nearestPt);
}

dtStatus dtNavMeshQuery::findPath(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                                  const dtQueryFilter* filter, dtPolyRef* path, int* pathCount,
                                  const int maxPath) const {
    return marvask_nav_find_path(MeshOf(m_nav), startRef, endRef, startPos, endPos, filter->getIncludeFlags(),
                                 filter->getExcludeFlags(), path, pathCount, maxPath);
}

dtStatus dtNavMeshQuery::closestPointOnPoly(dtPolyRef ref, const float* pos, float* closest, bool* posOverPoly) const {
    // The bridge stores a whole 32-bit integer, which would overrun a bool, so the answer lands in
    // an int first.
    int over = 0;
    dtStatus status = marvask_nav_closest(MeshOf(m_nav), ref, pos, closest, &over);
    if (posOverPoly && dtStatusSucceed(status)) *posOverPoly = over != 0;
    return status;
}

dtStatus dtNavMeshQuery::getPolyHeight(dtPolyRef ref, const float* pos, float* height) const {
    return marvask_nav_height(MeshOf(m_nav), ref, pos, height);
}

dtStatus dtNavMeshQuery::findStraightPath(const float* startPos, const float* endPos, const dtPolyRef* path,
                                          const int pathSize, float* straightPath, unsigned char* straightPathFlags,
                                          dtPolyRef* straightPathRefs, int* straightPathCount,
                                          const int maxStraightPath, const int options) const {
    return marvask_nav_straight(MeshOf(m_nav), startPos, endPos, path, pathSize, straightPath, straightPathFlags,
                                straightPathRefs, straightPathCount, maxStraightPath, options);
}

dtStatus dtNavMeshQuery::moveAlongSurface(dtPolyRef startRef, const float* startPos, const float* endPos,
                                          const dtQueryFilter* filter, float* resultPos, dtPolyRef* visited,
                                          int* visitedCount, const int maxVisitedSize) const {
    return marvask_nav_move(MeshOf(m_nav), startRef, startPos, endPos, filter->getIncludeFlags(),
                            filter->getExcludeFlags(), resultPos, visited, visitedCount, maxVisitedSize);
}

// ---------------------------------------------------------------------------------------------
// The corridor: the planned polygons from the agent's one to the target's.
// ---------------------------------------------------------------------------------------------
dtPathCorridor::dtPathCorridor() : m_pos{0, 0, 0}, m_target{0, 0, 0}, m_path(nullptr), m_npath(0), m_maxPath(0) {}
dtPathCorridor::~dtPathCorridor() { delete[] m_path; }

// Must run before reset or setCorridor, which write into m_path without checking it. Calling it
// again releases the old array and empties the path.
bool dtPathCorridor::init(const int maxPath) {
    delete[] m_path;
    m_path = new dtPolyRef[static_cast<size_t>(maxPath)];
    m_npath = 0;
    m_maxPath = maxPath;
    return true;
}

// Position and target both become pos on a path of one polygon, so the corridor is consistent
// before a plan arrives.
void dtPathCorridor::reset(dtPolyRef ref, const float* pos) {
    std::copy(pos, pos + 3, m_pos);
    std::copy(pos, pos + 3, m_target);
    m_path[0] = ref;
    m_npath = 1;
}

void dtPathCorridor::setCorridor(const float* target, const dtPolyRef* polys, const int npath) {
    std::copy(target, target + 3, m_target);
    // A path longer than the buffer loses its far end: with room for 256, a plan of 300 polygons
    // keeps the first 256, while m_target stays the full target.
    m_npath = std::min(npath, m_maxPath);
    std::copy(polys, polys + m_npath, m_path);
}

// cornerFlags and cornerPolys must be real arrays here, although the bridge accepts null, because
// the loop below reads and shifts them.
int dtPathCorridor::findCorners(float* cornerVerts, unsigned char* cornerFlags, dtPolyRef* cornerPolys,
                                const int maxCorners, dtNavMeshQuery* navquery, const dtQueryFilter*) {
    int n = 0;
    navquery->findStraightPath(m_pos, m_target, m_path, m_npath, cornerVerts, cornerFlags, cornerPolys, &n,
                               maxCorners);
    // Corners the agent already stands on are left out.
    constexpr float kMinDistance = 0.01f;
    while (n > 0) {
        const float dx = cornerVerts[0] - m_pos[0], dz = cornerVerts[2] - m_pos[2];
        // The distance is taken on the ground plane and compared as squares: a corner 0.005 away
        // gives 0.000025, under 0.0001, and is dropped. A corner that starts an off-mesh
        // connection is kept at any distance, so the caller still gets to see it.
        if ((cornerFlags[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) || dx * dx + dz * dz > kMinDistance * kMinDistance)
            break;
        --n;
        std::memmove(cornerVerts, cornerVerts + 3, sizeof(float) * 3 * static_cast<size_t>(n));
        std::memmove(cornerFlags, cornerFlags + 1, static_cast<size_t>(n));
        std::memmove(cornerPolys, cornerPolys + 1, sizeof(dtPolyRef) * static_cast<size_t>(n));
    }
    return n;
}

// Slides m_pos towards npos over the surface, then mends the path so that it starts at the polygon
// reached. The path must not be empty, as m_path[0] is where the move starts; a failed move
// changes nothing.
bool dtPathCorridor::movePosition(const float* npos, dtNavMeshQuery* navquery, const dtQueryFilter* filter) {
    constexpr int kMaxVisited = 16;
    float result[3];
    dtPolyRef visited[kMaxVisited];
    int nvisited = 0;
    if (dtStatusFailed(
            navquery->moveAlongSurface(m_path[0], m_pos, npos, filter, result, visited, &nvisited, kMaxVisited)))
        return false;
    // The polygons walked through replace the start of the path up to the furthest one it shares.
    int furthestPath = -1, furthestVisited = -1;
    // Scanning from the target's end finds the furthest shared polygon first. With path A B C D
    // and visited A B the match is B, index 1 in both.
    for (int i = m_npath - 1; i >= 0 && furthestPath < 0; --i)
        for (int j = nvisited - 1; j >= 0; --j)
            if (m_path[i] == visited[j]) {
                furthestPath = i;
                furthestVisited = j;
                break;
            }
    if (furthestPath >= 0) {
        // In that case req is 1, orig 2 and size 2, and the path becomes B C D. A sidestep that
        // visited A X matches at A: req 2, orig 1, size 3, giving X A B C D.
        const int req = nvisited - furthestVisited;
        const int orig = std::min(furthestPath + 1, m_npath);
        int size = std::max(0, m_npath - orig);
        // When the joined path is too long, polygons are dropped at the target's end, not near the
        // agent.
        if (req + size > m_maxPath) size = m_maxPath - req;
        // The tail moves before the visited polygons are written; in the sidestep above they would
        // otherwise overwrite B before it was copied.
        if (size > 0) std::memmove(m_path + req, m_path + orig, sizeof(dtPolyRef) * static_cast<size_t>(size));
        // Copied backwards, since the polygon reached is last in visited but must come first in
        // the path.
        for (int i = 0; i < req; ++i) m_path[i] = visited[(nvisited - 1) - i];
        m_npath = req + size;
    }
    // Asked after the path is mended, when m_path[0] is the polygon reached. If the page has no
    // height for it, the old y stays.
    float h = m_pos[1];
    navquery->getPolyHeight(m_path[0], result, &h);
    result[1] = h;
    std::copy(result, result + 3, m_pos);
    return true;
}
