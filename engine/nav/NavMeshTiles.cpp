// Building a NavMeshData as tiles on Detour's tile cache: the sources are rasterised once into
// compressed tile layers, every tile is built from its layers, and carving obstacles later rebuild
// only the tiles they touch.
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/nav/internal/NavMeshState.h"

namespace engine {

namespace {

// At most this many tile-cache obstacles may be carved into one mesh at a time.
constexpr int kMaxTileObstacles = 1024;
// Limits of one tile-cache update batch (the cache's own request and rebuild queues).
constexpr int kMaxRequests = 64;
// Also the size of the array TilesTouched fills, so no count it returns is above 64 and a single
// piece fits into an empty batch.
constexpr int kMaxQueuedTiles = 64;
// A box touching more tile layers than this is split (the cache keeps no more per obstacle).
constexpr int kMaxTouched = DT_MAX_TOUCHED_TILES;

// Sole owner of a Recast object: the destructor frees it on each early return of RasteriseTile.
// Copying is deleted because two owners would free the same object twice. Check p for null before
// using operator*.
template <class T, void (*Free)(T*)>
struct RecastPtr {
    T* p;
    explicit RecastPtr(T* value) : p(value) {}
    ~RecastPtr() { Free(p); }
    RecastPtr(const RecastPtr&) = delete;
    RecastPtr& operator=(const RecastPtr&) = delete;
    T& operator*() const { return *p; }
};

// The voxel settings of a build, and the tile grid over the sources.
struct TileGrid {
    // Here bmin and bmax span all the sources; RasteriseTile narrows them to one tile in its own
    // copy.
    rcConfig cfg{};
    int tilesX = 0, tilesZ = 0;
    float tileWorld = 0;  // side of a tile in metres
};

// Converts the settings from metres to voxels. Height and radius round up and climb rounds down,
// so rounding never lets the agent through a tighter gap or up a higher step than set: a radius of
// 0.5 with 0.2 cells becomes 3 cells, not 2.
TileGrid MakeGrid(const NavMeshSources& src, const NavMeshBuildSettings& set) {
    TileGrid g;
    rcConfig& cfg = g.cfg;
    cfg.cs = set.cellSize;
    cfg.ch = set.cellHeight;
    cfg.walkableSlopeAngle = set.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(set.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(set.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(set.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Square metres to cells: an area of 2 with 0.25 cells gives 2 / 0.0625 = 32 cells, and a
    // merge limit of 320.
    cfg.minRegionArea = static_cast<int>(set.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = cfg.minRegionArea * 10;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // A tile layer is at most 255 cells across.
    cfg.tileSize = std::clamp(set.tileSize, 8, 250);
    // Erosion eats inward from the edge of the voxel field as if it were a wall. A border wider
    // than the radius keeps that loss outside the tile itself, so neighbouring tiles still meet.
    // Tile size 64 and radius 3 give a border of 6 and a field 76 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    rcCalcBounds(reinterpret_cast<const float*>(src.vertices.data()), static_cast<int>(src.vertices.size()),
                 cfg.bmin, cfg.bmax);
    // Leaves headroom for the agent above the highest source vertex.
    cfg.bmax[1] += set.agentHeight;
    int gw = 0, gh = 0;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
    // Rounds up so that a partly filled last tile is still built: 130 cells with tiles of 64 give
    // (130 + 63) / 64 = 3 tiles.
    g.tilesX = (gw + cfg.tileSize - 1) / cfg.tileSize;
    g.tilesZ = (gh + cfg.tileSize - 1) / cfg.tileSize;
    g.tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    return g;
}

// Source triangles in Recast's form: indices, walkable areas and the xz box of each.
struct Triangles {
    std::vector<int> indices;
    std::vector<unsigned char> areas;
    std::vector<float> boxes;  // minX, minZ, maxX, maxZ per triangle
};

// Runs once per build; each tile then picks its triangles from the result by their boxes. The
// sources must hold one area per triangle and indices in threes.
Triangles PrepareTriangles(const NavMeshSources& src, const rcConfig& cfg, rcContext& ctx) {
    Triangles t;
    t.indices.assign(src.indices.begin(), src.indices.end());
    const int count = static_cast<int>(t.indices.size() / 3);
    t.areas.assign(static_cast<size_t>(count), 0);
    // Only sets the walkable area on triangles within the slope limit and leaves the others as
    // they are, which is why the areas start at zero.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, reinterpret_cast<const float*>(src.vertices.data()),
                            static_cast<int>(src.vertices.size()), t.indices.data(), count, t.areas.data());
    t.boxes.resize(static_cast<size_t>(count) * 4);
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        // Has to follow the slope marking, which would otherwise turn these triangles walkable
        // again. They are still rasterised, so they go on blocking the space they fill.
        if (src.areas[i] == NavMeshArea::NotWalkable) t.areas[i] = RC_NULL_AREA;
        const Vector3& a = src.vertices[src.indices[i * 3]];
        const Vector3& b = src.vertices[src.indices[i * 3 + 1]];
        const Vector3& c = src.vertices[src.indices[i * 3 + 2]];
        t.boxes[i * 4] = std::min({a.x, b.x, c.x});
        t.boxes[i * 4 + 1] = std::min({a.z, b.z, c.z});
        t.boxes[i * 4 + 2] = std::max({a.x, b.x, c.x});
        t.boxes[i * 4 + 3] = std::max({a.z, b.z, c.z});
    }
    return t;
}

// One compressed layer of a tile, ready for the tile cache.
struct LayerData {
    // Allocated by Detour and not freed by this struct: whoever holds the list must call dtFree,
    // until the tile cache takes the buffer over.
    unsigned char* data = nullptr;
    int size = 0;
};

// Rasterises the triangles over tile (tx, tz) and its border into compressed layers.
bool RasteriseTile(const NavMeshSources& src, const Triangles& tris, const TileGrid& grid, int tx, int tz,
                   dtTileCacheCompressor& compressor, rcContext& ctx, std::vector<LayerData>& out) {
    // A copy, since the bounds change per tile; width and height already include both borders.
    // With tiles of 16 m and a border of 1.5 m, tile 1 covers 14.5 to 33.5 m from the grid's
    // origin. The vertical bounds stay those of the whole grid, so heights agree between tiles.
    rcConfig cfg = grid.cfg;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = grid.cfg.bmin[0] + static_cast<float>(tx) * grid.tileWorld - border;
    cfg.bmin[2] = grid.cfg.bmin[2] + static_cast<float>(tz) * grid.tileWorld - border;
    cfg.bmax[0] = grid.cfg.bmin[0] + static_cast<float>(tx + 1) * grid.tileWorld + border;
    cfg.bmax[2] = grid.cfg.bmin[2] + static_cast<float>(tz + 1) * grid.tileWorld + border;

    // Only the triangles over this tile.
    std::vector<int> indices;
    std::vector<unsigned char> areas;
    for (size_t i = 0; i < tris.areas.size(); ++i) {
        const float* box = &tris.boxes[i * 4];
        // The bounds include the border, so a triangle near an edge goes into several tiles. One
        // that merely touches the bounds is kept.
        if (box[2] < cfg.bmin[0] || box[0] > cfg.bmax[0] || box[3] < cfg.bmin[2] || box[1] > cfg.bmax[2])
            continue;
        // Only the indices are filtered; they still point into the full vertex array, which is
        // passed on whole below.
        indices.insert(indices.end(), tris.indices.begin() + static_cast<long>(i * 3),
                       tris.indices.begin() + static_cast<long>(i * 3 + 3));
        areas.push_back(tris.areas[i]);
    }
    // A tile without geometry is a success with no layers, not a failure of the build.
    if (areas.empty()) return true;

    RecastPtr<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
    if (!hf.p || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    if (!rcRasterizeTriangles(&ctx, reinterpret_cast<const float*>(src.vertices.data()),
                              static_cast<int>(src.vertices.size()), indices.data(), areas.data(),
                              static_cast<int>(areas.size()), *hf, cfg.walkableClimb))
        return false;
    // The order matters: this filter makes low steps such as kerbs walkable again, and run after
    // the ledge filter it could bring back spans which that one had just removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return false;
    // Shrinks the walkable area by the agent's radius, so that a path for the agent's centre keeps
    // its body clear of walls and drops.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    // Islands smaller than the minimum region area are dropped (regions reaching the tile's border
    // are kept: their size is not known here).
    if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return false;
    // Region 0 means that no region took the span, as with the dropped islands. Clearing its area
    // makes the layer step below pass over it; without this the islands would come back in the
    // layers.
    for (int i = 0; i < chf.p->spanCount; ++i)
        if (chf.p->spans[i].reg == 0) chf.p->areas[i] = RC_NULL_AREA;

    RecastPtr<rcHeightfieldLayerSet, rcFreeHeightfieldLayerSet> layers(rcAllocHeightfieldLayerSet());
    if (!layers.p || !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *layers))
        return false;
    // Floors that lie above one another in the same tile, such as a bridge and the ground below,
    // end up in separate layers. They share tx and ty and differ in tlayer.
    for (int i = 0; i < layers.p->nlayers; ++i) {
        const rcHeightfieldLayer& layer = layers.p->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Detour calls the second grid axis y; it runs along the world's z.
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // The layer no longer has the border, so its sides are at most the tile size, which
        // MakeGrid keeps to 250 and so within a byte.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        LayerData d;
        // On failure the layers already in the list stay there, and the caller frees them.
        if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons,
                                                 &d.data, &d.size)))
            return false;
        out.push_back(d);
    }
    return true;
}

// Islands of the whole mesh smaller than the minimum region area lose their walkable flag, the
// others get it back. Islands inside one tile are already dropped by its rasterisation; this finds
// the ones that straddle tiles (their size is not known to any one tile) or that carving cut off.
void FlagIslands(NavMeshDataState& s) {
    // Numbers all polygons of the mesh in one row, flood-fills over their links to find each
    // connected island, sums its area and then sets the flags of its polygons. No polygon is
    // removed, so a later call can bring an island back.
    const dtNavMesh& mesh = *s.mesh;
    // Running totals of polygon counts: tiles with 3, 0 and 5 polygons give 0, 3, 3, 8, so polygon
    // 2 of the third tile is number 3 + 2 = 5. Empty tile slots add nothing.
    std::vector<int> first(static_cast<size_t>(mesh.getMaxTiles()) + 1, 0);
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        first[static_cast<size_t>(i) + 1] =
            first[static_cast<size_t>(i)] + (tile && tile->header ? tile->header->polyCount : 0);
    }
    std::vector<bool> seen(static_cast<size_t>(first.back()), false);
    std::vector<dtPolyRef> island, open;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            if (seen[static_cast<size_t>(first[static_cast<size_t>(i)] + p)]) continue;
            seen[static_cast<size_t>(first[static_cast<size_t>(i)] + p)] = true;
            island.clear();
            // A polygon's reference is its tile's base reference with the polygon's index in the
            // low bits.
            open.assign(1, mesh.getPolyRefBase(tile) | static_cast<dtPolyRef>(p));
            float area = 0;
            while (!open.empty()) {
                dtPolyRef ref = open.back();
                open.pop_back();
                island.push_back(ref);
                const dtMeshTile* t = nullptr;
                const dtPoly* poly = nullptr;
                mesh.getTileAndPolyByRefUnsafe(ref, &t, &poly);
                // Cuts the convex polygon into a fan of triangles around its first vertex, two for
                // a quad. dtTriArea2D gives twice the signed area in the xz plane, hence the fabs
                // and the half; a slope counts with its footprint, not its surface.
                for (int k = 2; k < poly->vertCount; ++k) {
                    const float* a = &t->verts[poly->verts[0] * 3];
                    const float* b = &t->verts[poly->verts[k - 1] * 3];
                    const float* c = &t->verts[poly->verts[k] * 3];
                    area += std::fabs(dtTriArea2D(a, b, c)) * 0.5f;
                }
                // Links lead to neighbours in the same tile and across tile borders, which is how
                // an island is followed from tile to tile.
                for (unsigned l = poly->firstLink; l != DT_NULL_LINK; l = t->links[l].next) {
                    unsigned salt = 0, ti = 0, pi = 0;
                    mesh.decodePolyId(t->links[l].ref, salt, ti, pi);
                    size_t index = static_cast<size_t>(first[ti]) + pi;
                    if (seen[index]) continue;
                    // Marked when queued, not when taken out: a polygon reachable from two
                    // neighbours would otherwise be queued twice and its area counted twice.
                    seen[index] = true;
                    open.push_back(t->links[l].ref);
                }
            }
            bool keep = area >= s.settings.minRegionArea;
            // The flags are written for kept islands too, since an island that was too small may
            // have grown together again after an obstacle left.
            for (dtPolyRef ref : island) {
                unsigned char a = 0;
                s.mesh->getPolyArea(ref, &a);
                s.mesh->setPolyFlags(ref, keep && a == DT_TILECACHE_WALKABLE_AREA ? kWalkableFlag : 0);
            }
        }
    }
}


}  // namespace

// Clears the old state first and moves the new mesh, query and tiles in only once all of them are
// built, so after a false return the state holds no mesh at all.
bool BuildNavMeshState(NavMeshDataState& s) {
    ResetNavMeshState(s);
    const NavMeshSources& src = s.sources;
    const NavMeshBuildSettings& set = s.settings;
    // Written as !(x > 0) so that NaN is turned away along with zero and negative sizes, by which
    // MakeGrid would divide.
    if (src.indices.empty() || !(set.cellSize > 0) || !(set.cellHeight > 0)) return false;

    TileGrid grid = MakeGrid(src, set);
    rcContext ctx(false);
    Triangles tris = PrepareTriangles(src, grid.cfg, ctx);
    auto tiles = std::make_unique<NavMeshTileCache>(kWalkableFlag);
    tiles->tilesX = grid.tilesX;
    tiles->tilesZ = grid.tilesZ;

    std::vector<LayerData> layers;
    // The buffers have no owner of their own, so each failure between here and the handover to the
    // cache must call this before returning.
    auto freeLayers = [&] {
        for (LayerData& d : layers) dtFree(d.data);
        layers.clear();
    };
    for (int tz = 0; tz < grid.tilesZ; ++tz)
        for (int tx = 0; tx < grid.tilesX; ++tx)
            if (!RasteriseTile(src, tris, grid, tx, tz, tiles->compressor, ctx, layers)) {
                freeLayers();
                return false;
            }
    if (layers.empty()) return false;

    // Tile and polygon references share 22 bits.
    const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(layers.size()))));
    // 100 layers round up to 128 slots, or 7 bits, leaving 15 bits for polygons. At the limit of
    // 14 bits, 8 are left: 256 polygons per tile.
    if (tileBits > 14) {
        Debug::LogError("NavMesh: " + std::to_string(layers.size()) +
                        " tile layers are more than a mesh can hold");
        freeLayers();
        return false;
    }
    const int maxTiles = 1 << tileBits;

    dtTileCacheParams cacheParams{};
    dtVcopy(cacheParams.orig, grid.cfg.bmin);
    cacheParams.cs = grid.cfg.cs;
    cacheParams.ch = grid.cfg.ch;
    cacheParams.width = grid.cfg.tileSize;
    cacheParams.height = grid.cfg.tileSize;
    // The cache takes these three in metres, unlike the rcConfig fields of the same names, which
    // count voxels.
    cacheParams.walkableHeight = set.agentHeight;
    cacheParams.walkableRadius = set.agentRadius;
    cacheParams.walkableClimb = set.agentClimb;
    cacheParams.maxSimplificationError = grid.cfg.maxSimplificationError;
    cacheParams.maxTiles = maxTiles;
    cacheParams.maxObstacles = kMaxTileObstacles;
    // The cache keeps plain pointers to the allocator, compressor and process, so they live in the
    // same object as the cache and must not be replaced while it exists.
    tiles->cache.reset(dtAllocTileCache());
    if (!tiles->cache || dtStatusFailed(tiles->cache->init(&cacheParams, &tiles->allocator,
                                                           &tiles->compressor, &tiles->process))) {
        freeLayers();
        return false;
    }

    // Origin, tile size and tile count must match the cache's, because the cache places the tiles
    // it builds in this mesh by the same grid coordinates.
    dtNavMeshParams meshParams{};
    dtVcopy(meshParams.orig, grid.cfg.bmin);
    meshParams.tileWidth = grid.tileWorld;
    meshParams.tileHeight = grid.tileWorld;
    meshParams.maxTiles = maxTiles;
    // The bits not used for tiles: with 7 tile bits, 1 << 15 = 32768 polygons per tile.
    meshParams.maxPolys = 1 << (22 - tileBits);
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&meshParams))) {
        freeLayers();
        return false;
    }

    // The cache owns the layers from here on.
    for (size_t i = 0; i < layers.size(); ++i) {
        if (dtStatusFailed(tiles->cache->addTile(layers[i].data, layers[i].size, DT_COMPRESSEDTILE_FREE_DATA,
                                                 nullptr))) {
            // The layers before i already belong to the cache and go with it; only the one refused
            // and those after it are freed here.
            for (size_t j = i; j < layers.size(); ++j) dtFree(layers[j].data);
            return false;
        }
    }
    // Drops the pointers without freeing them, as the cache now does that.
    layers.clear();
    for (int tz = 0; tz < grid.tilesZ; ++tz)
        for (int tx = 0; tx < grid.tilesX; ++tx)
            if (dtStatusFailed(tiles->cache->buildNavMeshTilesAt(tx, tz, mesh.get()))) return false;

    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query(dtAllocNavMeshQuery());
    // 4096 is the query's pool of search nodes; a search that runs out of them ends with a partial
    // path.
    if (!query || dtStatusFailed(query->init(mesh.get(), 4096))) return false;
    // The base that RebuiltTiles subtracts, so the tiles of this first build do not count as
    // rebuilt.
    tiles->resetsAfterBuild = tiles->allocator.resets;
    s.mesh = std::move(mesh);
    s.query = std::move(query);
    s.tiles = std::move(tiles);
    // Works on s.mesh, so it has to come after the moves above.
    FlagIslands(s);
    MeasureTiles(s);
    // Layers can exist and still yield no polygons; that counts as a failed build, and the state
    // is emptied again.
    if (s.polygons == 0) {
        s.query.reset();
        s.mesh.reset();
        s.tiles.reset();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Carving
// ---------------------------------------------------------------------------------------------
namespace {

// Queues requests to the tile cache within the limits of one update, and runs the update (tile by
// tile) whenever the next request would not fit, and at the end.
class CarveBatch {
public:
    // Holds only references, so the cache and the mesh must outlive the batch. The destructor
    // flushes, so requests still waiting are carried out when the batch goes out of scope.
    CarveBatch(dtTileCache& cache, dtNavMesh& mesh) : cache_(cache), mesh_(mesh) {}
    ~CarveBatch() { Flush(); }

    // To be called before the matching request is made, since it may flush to make room. With 60
    // tiles queued, a piece touching 6 would make 66, so the batch runs first and then counts 1
    // request and 6 tiles.
    void Reserve(int tiles) {
        if (requests_ + 1 > kMaxRequests || queuedTiles_ + tiles > kMaxQueuedTiles) Flush();
        ++requests_;
        queuedTiles_ += tiles;
    }
    void Flush() {
        // Each update call rebuilds one tile; a batch touches at most kMaxQueuedTiles of them.
        bool upToDate = requests_ == 0;
        // Stops as soon as the cache reports that nothing is left. The limit of 66 calls keeps a
        // cache that never reports it from hanging the frame.
        for (int i = 0; !upToDate && i <= kMaxQueuedTiles + 1; ++i) cache_.update(0, &mesh_, &upToDate);
        requests_ = 0;
        queuedTiles_ = 0;
    }

private:
    dtTileCache& cache_;
    dtNavMesh& mesh_;
    int requests_ = 0;
    int queuedTiles_ = 0;
};

// A piece of a carved box in the tile cache's terms.
dtTileCacheObstacle CacheObstacle(Vector3 center, Vector3 half, float yaw) {
    // Used only to measure bounds; Carve adds the real obstacle. The angle is not stored for a
    // turned box, because the cache bounds such a box by a square sized from its longer half
    // extent, whatever the angle.
    dtTileCacheObstacle ob{};
    if (yaw == 0) {
        ob.type = DT_OBSTACLE_BOX;
        Vector3 lo = center - half, hi = center + half;
        dtVcopy(ob.box.bmin, &lo.x);
        dtVcopy(ob.box.bmax, &hi.x);
    } else {
        ob.type = DT_OBSTACLE_ORIENTED_BOX;
        dtVcopy(ob.orientedBox.center, &center.x);
        dtVcopy(ob.orientedBox.halfExtents, &half.x);
    }
    return ob;
}

// Asks with the same bounds the cache uses when it carries out the request, so the count foretells
// how many tile layers will be rebuilt.
int TilesTouched(dtTileCache& cache, Vector3 center, Vector3 half, float yaw) {
    dtTileCacheObstacle ob = CacheObstacle(center, half, yaw);
    float bmin[3], bmax[3];
    cache.getObstacleBounds(&ob, bmin, bmax);
    dtCompressedTileRef found[kMaxQueuedTiles];
    int count = 0;
    cache.queryTiles(bmin, bmax, found, &count, kMaxQueuedTiles);
    return count;
}

struct Piece {
    Vector3 center, half;
    int tiles;
};

// Cuts a box into pieces that each touch no more tiles than one tile-cache obstacle may, halving
// along its longer side.
void Split(dtTileCache& cache, Vector3 center, Vector3 half, float yaw, int depth, std::vector<Piece>& out) {
    // A piece that touches no tile layer is dropped, so parts of a box beyond the mesh take up no
    // obstacle.
    int tiles = TilesTouched(cache, center, half, yaw);
    if (tiles == 0) return;
    // The depth limit ends the recursion for a box that stays too large: eight halvings give at
    // most 256 pieces.
    if (tiles > kMaxTouched && depth < 8) {
        bool alongX = half.x >= half.z;
        // The box's own x or z axis turned by yaw about the vertical; at yaw 0 these are (1, 0, 0)
        // and (0, 0, 1).
        Vector3 axis =
            alongX ? Vector3(std::cos(yaw), 0, -std::sin(yaw)) : Vector3(std::sin(yaw), 0, std::cos(yaw));
        Vector3 smaller = half;
        (alongX ? smaller.x : smaller.z) *= 0.5f;
        // The halves meet exactly at the old centre: a half extent of 8 along x becomes 4, with
        // centres 4 to either side, covering the same 16 m.
        Vector3 offset = axis * (alongX ? smaller.x : smaller.z);
        Split(cache, center - offset, smaller, yaw, depth + 1, out);
        Split(cache, center + offset, smaller, yaw, depth + 1, out);
        return;
    }
    if (tiles > kMaxTouched)
        Debug::LogError("NavMeshObstacle: a carved box touches too many tile layers; some stay open");
    out.push_back({center, half, std::min(tiles, kMaxTouched)});
}

void Uncarve(dtTileCache& cache, CarveBatch& batch, const CarvedObstacle& carved) {
    for (dtObstacleRef ref : carved.refs) {
        // The touched count was filled in when the box was carved. For a reference the cache no
        // longer knows, the largest possible count is reserved.
        const dtTileCacheObstacle* ob = cache.getObstacleByRef(ref);
        batch.Reserve(ob ? ob->ntouched : kMaxTouched);
        if (dtStatusFailed(cache.removeObstacle(ref)))
            Debug::LogError("NavMeshObstacle: a carved box could not be taken out of the mesh");
    }
}

// Returns a record even if no piece was added, for instance for a box off the mesh. CarveObstacles
// keeps it, so an unchanged box is not tried again on each call.
CarvedObstacle Carve(dtTileCache& cache, CarveBatch& batch, const ObstacleBox& box) {
    CarvedObstacle carved{box, {}, 0};
    std::vector<Piece> pieces;
    Split(cache, box.center, box.halfExtents, box.yaw, 0, pieces);
    for (const Piece& p : pieces) {
        batch.Reserve(p.tiles);
        dtObstacleRef ref = 0;
        dtStatus status = 0;
        // An unturned box is given by its two corners, a turned one by centre, half extents and
        // angle; these are different overloads of the cache.
        if (box.yaw == 0) {
            Vector3 lo = p.center - p.half, hi = p.center + p.half;
            status = cache.addBoxObstacle(&lo.x, &hi.x, &ref);
        } else {
            status = cache.addBoxObstacle(&p.center.x, &p.half.x, box.yaw, &ref);
        }
        if (dtStatusFailed(status)) {
            Debug::LogError("NavMeshObstacle: more carved boxes than a mesh holds (" +
                            std::to_string(kMaxTileObstacles) + "); one is left open");
            continue;
        }
        carved.refs.push_back(ref);
        // A sum over the pieces, so a tile layer touched by two of them counts twice.
        carved.tilesTouched += p.tiles;
    }
    return carved;
}

}  // namespace

bool CarveObstacles(NavMeshDataState& s, const std::vector<ObstacleBox>& boxes) {
    if (!s.tiles || !s.mesh) {
        s.carved.clear();
        return false;
    }
    dtTileCache& cache = *s.tiles->cache;
    bool changed = false;
    {
        // The inner scope matters: leaving it destroys the batch and runs its last updates.
        // Without it, the flags and measurements below would be taken from tiles not yet rebuilt.
        CarveBatch batch(cache, *s.mesh);
        // Gone or changed: out first, so the freed slots can take the new boxes.
        std::vector<CarvedObstacle> kept;
        for (CarvedObstacle& c : s.carved) {
            // Boxes are matched by equality, so one that moved or turned counts as gone here and
            // as new below.
            bool same = std::find(boxes.begin(), boxes.end(), c.box) != boxes.end();
            if (same) {
                kept.push_back(std::move(c));
            } else {
                Uncarve(cache, batch, c);
                changed = true;
            }
        }
        for (const ObstacleBox& box : boxes) {
            auto found =
                std::find_if(kept.begin(), kept.end(), [&](const CarvedObstacle& c) { return c.box == box; });
            // Covers boxes kept from before and also duplicates in the list: the first is added to
            // kept, so the second is found there and not carved again.
            if (found != kept.end()) continue;
            kept.push_back(Carve(cache, batch, box));
            changed = true;
        }
        s.carved = std::move(kept);
    }
    if (!changed) return false;
    ++s.version;
    // Needed after each change, as rebuilt tiles have new polygons, and a box may have cut an
    // island in two or let two join.
    FlagIslands(s);
    MeasureTiles(s);
    return true;
}

uint64_t RebuiltTiles(const NavMeshDataState& s) {
    return s.tiles ? s.tiles->allocator.resets - s.tiles->resetsAfterBuild : 0;
}

}  // namespace engine
