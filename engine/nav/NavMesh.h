// Navigation meshes: building one with Recast from the colliders under a NavMeshSurface, the data
// sets the scene walks on (added, removed, swapped), the per-map cache of built data, obstacles
// that carve the mesh while enabled, and NavMeshSystem, which keeps agents moving every frame.
// A mesh is made of square tiles kept in Detour's tile cache: an obstacle that appears, moves or
// goes away rebuilds only the tiles under it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class NavMeshAgent;
struct NavMeshDataState;

// How the mesh is built: the agent it is made for and the voxel size.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentSlope = 45.0f;  // steepest walkable slope, degrees
    float agentClimb = 0.4f;   // highest step walked up
    float cellSize = 0.2f;     // horizontal voxel size (smaller: finer and slower)
    float cellHeight = 0.1f;
    float minRegionArea = 2.0f;  // square metres; smaller islands are dropped
    // Cells along a tile's side: 48 cells of 0.2 m make tiles of 9.6 m, about 7 x 7 of them for a
    // 60 x 60 m stage (smaller tiles: cheaper obstacle changes, more tiles to build).
    int tileSize = 48;
    void Fields(FieldVisitor& v) {
        MARVASK_FIELD(v, agentRadius);
        MARVASK_FIELD(v, agentHeight);
        MARVASK_FIELD(v, agentSlope);
        MARVASK_FIELD(v, agentClimb);
        MARVASK_FIELD(v, cellSize);
        MARVASK_FIELD(v, cellHeight);
        MARVASK_FIELD(v, minRegionArea);
        MARVASK_FIELD(v, tileSize);
    }
    bool operator==(const NavMeshBuildSettings&) const = default;
};

// Area of a source triangle.
enum class NavMeshArea : int { Walkable = 0, NotWalkable = 1 };

// Source geometry of a build: world-space triangles (wound clockwise as seen from their front).
struct NavMeshSources {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    std::vector<NavMeshArea> areas;  // one per triangle
    void AddTriangles(const std::vector<Vector3>& worldVertices, const std::vector<uint32_t>& triangles,
                      NavMeshArea area);
    // The six faces of a box given by its corners' transform (local unit cube -0.5..0.5).
    void AddBox(const Matrix4x4& boxToWorld, NavMeshArea area);
};

// One built navigation mesh (Detour tiles with the sources they were built from and the tile
// layers obstacles rebuild them from). Shared: the cache, surfaces and the scene's added list hold
// the same object.
class NavMeshData {
public:
    NavMeshData();
    ~NavMeshData();
    std::string name;
    bool built() const;
    Bounds bounds() const;
    int polygonCount() const;
    // Bumped by every build and every obstacle change of its tiles; paths planned on an older
    // version are re-planned.
    uint64_t version() const;
    // Built tiles (one per layer of a tile square that has polygons), and the tiles rebuilt by
    // obstacle changes since the build.
    int tileCount() const;
    uint64_t rebuiltTileCount() const;
    NavMeshDataState& state() const { return *state_; }

private:
    std::unique_ptr<NavMeshDataState> state_;
};

using NavMeshDataPtr = std::shared_ptr<NavMeshData>;

// A result of a path query.
struct NavMeshPath {
    std::vector<Vector3> corners;
    bool complete = false;  // false: the destination is not reachable; the path ends nearest to it
};

class NavMesh {
public:
    // Builds navigation data from `sources` (obstacles enabled at the time carve it).
    // Returns data that is not built() when the sources hold no walkable surface.
    static NavMeshDataPtr Build(const NavMeshSources& sources, const NavMeshBuildSettings& settings,
                                std::string name = {});
    // The scene's data sets: agents walk on whichever one is under them.
    static int AddNavMeshData(const NavMeshDataPtr& data);
    static void RemoveNavMeshData(int instance);
    static void RemoveAllNavMeshData();
    static std::vector<NavMeshDataPtr> addedData();

    // The nearest point on the added meshes within maxDistance of `position`.
    static bool SamplePosition(Vector3 position, Vector3& hit, float maxDistance);
    static bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);

    // Built data kept per map for the whole run: the same key always gives the same object (empty
    // until something builds it).
    static NavMeshDataPtr CachedData(const std::string& key);
    static void ClearCache();
};

// Marks objects below it for the build: left out, or not walkable (a blocker).
class NavMeshModifier final : public Behaviour {
public:
    bool ignoreFromBuild = false;
    NavMeshArea area = NavMeshArea::Walkable;
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        MARVASK_FIELD(v, ignoreFromBuild);
        MARVASK_FIELD(v, area);
    }
};

// The walkable geometry of a map: builds from the (non-trigger) colliders below it on `layerMask`,
// reusing the cached data of `cacheKey` when it was built before with the same settings.
class NavMeshSurface final : public Behaviour {
public:
    NavMeshBuildSettings settings;
    std::string cacheKey;
    uint32_t layerMask = LayerMask::Everything;
    // Build (or take from the cache) and add the data when enabled; remove it when disabled.
    bool buildOnEnable = true;
    NavMeshDataPtr navMeshData;

    void BuildNavMesh();
    NavMeshSources CollectSources() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int instance_ = 0;
};

// A box that carves a hole into the meshes (expanded by the agent radius) while enabled. Turned
// about y it carves an oriented box; tilted any other way, the box around its corners.
class NavMeshObstacle final : public Behaviour {
public:
    Vector3 center{0};
    Vector3 size{1};
    bool carving = true;
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        MARVASK_FIELD(v, center);
        MARVASK_FIELD(v, size);
        MARVASK_FIELD(v, carving);
    }
    void OnEnable() override;
    void OnDisable() override;
};

// Joins the frame loop: at each frame start rebuilds the tiles whose obstacles changed, then moves
// every enabled agent. The program (or a test) makes one per engine.
class NavMeshSystem final : public EngineSystem {
public:
    explicit NavMeshSystem(Engine& engine);
    ~NavMeshSystem() override;
    NavMeshSystem(const NavMeshSystem&) = delete;
    NavMeshSystem& operator=(const NavMeshSystem&) = delete;
    static NavMeshSystem* Current();

    void OnFrameStart() override;

    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);
    void AddObstacle(NavMeshObstacle* obstacle);
    void RemoveObstacle(NavMeshObstacle* obstacle);
    // Rebuilds the tiles of added data under carving obstacles that moved, appeared or went away.
    void RefreshObstacles();

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    Engine* engine_;
    std::unique_ptr<Impl> impl_;
};

// Makes NavMeshSurface, NavMeshModifier, NavMeshObstacle and NavMeshAgent readable from documents.
void RegisterNavComponents();

// Data references in documents name a cache key: {"navMehDatas": ["Stage1", "Stage2"]}.
template <>
struct FieldTraits<NavMeshDataPtr> {
    static void Read(NavMeshDataPtr& v, const Json& j, ReadContext& c);
    static void Write(const NavMeshDataPtr& v, Json& j, const WriteContext& c);
};

}  // namespace engine
