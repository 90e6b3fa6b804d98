// Navigation mesh building (Recast), the scene's data sets and cache, surfaces, obstacles and the
// frame system that keeps agents moving.
#include "engine/nav/NavMesh.h"

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/internal/NavMeshState.h"
#include "engine/physics/Collider.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Sources
// ---------------------------------------------------------------------------------------------
void NavMeshSources::AddTriangles(const std::vector<Vector3>& worldVertices, const std::vector<uint32_t>& triangles,
                                  NavMeshArea area) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), worldVertices.begin(), worldVertices.end());
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (triangles[i] >= worldVertices.size() || triangles[i + 1] >= worldVertices.size() ||
            triangles[i + 2] >= worldVertices.size())
            continue;
        indices.insert(indices.end(), {base + triangles[i], base + triangles[i + 1], base + triangles[i + 2]});
        areas.push_back(area);
    }
}

void NavMeshSources::AddBox(const Matrix4x4& boxToWorld, NavMeshArea area) {
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i) {
        Vector3 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        corners.push_back(Vector3(boxToWorld * Vector4(local, 1)));
    }
    // Faces wound so that cross(b - a, c - a) points out of the box.
    static const std::vector<uint32_t> faces = {
        2, 7, 3, 2, 6, 7,  // top (+y)
        0, 5, 4, 0, 1, 5,  // bottom
        0, 6, 2, 0, 4, 6,  // -x
        1, 7, 5, 1, 3, 7,  // +x
        0, 3, 1, 0, 2, 3,  // -z
        4, 7, 6, 4, 5, 7,  // +z
    };
    AddTriangles(corners, faces, area);
}

// ---------------------------------------------------------------------------------------------
// Data
// ---------------------------------------------------------------------------------------------
NavMeshData::NavMeshData() : state_(std::make_unique<NavMeshDataState>()) {}
NavMeshData::~NavMeshData() = default;
bool NavMeshData::built() const { return state_->mesh != nullptr; }
Bounds NavMeshData::bounds() const { return state_->bounds; }
int NavMeshData::polygonCount() const { return state_->polygons; }
uint64_t NavMeshData::version() const { return state_->version; }

bool ObstacleBox::operator==(const ObstacleBox& o) const {
    for (int i = 0; i < 4; ++i)
        if (corners[i] != o.corners[i]) return false;
    return minY == o.minY && maxY == o.maxY;
}

namespace {

// The box around every source vertex, raised by the agent's height.
Bounds SourceBounds(const NavMeshSources& sources, float height) {
    Bounds b;
    if (sources.vertices.empty()) return b;
    Vector3 lo = sources.vertices.front(), hi = lo;
    for (const Vector3& v : sources.vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
    b.SetMinMax(lo, hi + Vector3(0, height, 0));
    return b;
}

template <class T, void (*Free)(T*)>
struct RecastPtr {
    T* p;
    explicit RecastPtr(T* value) : p(value) {}
    ~RecastPtr() { Free(p); }
    RecastPtr(const RecastPtr&) = delete;
    RecastPtr& operator=(const RecastPtr&) = delete;
    T& operator*() const { return *p; }
};

}  // namespace

bool BuildNavMeshState(NavMeshDataState& s) {
    s.mesh.reset();
    s.query.reset();
    s.polygons = 0;
    ++s.version;
    const NavMeshSources& src = s.sources;
    const NavMeshBuildSettings& set = s.settings;
    if (src.indices.empty() || !(set.cellSize > 0) || !(set.cellHeight > 0)) return false;

    rcConfig cfg{};
    cfg.cs = set.cellSize;
    cfg.ch = set.cellHeight;
    cfg.walkableSlopeAngle = set.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(set.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(set.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(set.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(set.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = cfg.minRegionArea * 10;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    const auto* verts = reinterpret_cast<const float*>(src.vertices.data());
    const int nverts = static_cast<int>(src.vertices.size());
    std::vector<int> tris(src.indices.begin(), src.indices.end());
    const int ntris = static_cast<int>(tris.size() / 3);
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += set.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    RecastPtr<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
    if (!hf.p || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return false;
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris, areas.data());
    for (int i = 0; i < ntris; ++i)
        if (src.areas[static_cast<size_t>(i)] == NavMeshArea::NotWalkable) areas[static_cast<size_t>(i)] = RC_NULL_AREA;
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *hf, cfg.walkableClimb))
        return false;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return false;
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    for (const ObstacleBox& o : s.obstacles) {
        float poly[12];
        for (int i = 0; i < 4; ++i) {
            poly[i * 3] = o.corners[i].x;
            poly[i * 3 + 1] = o.corners[i].y;
            poly[i * 3 + 2] = o.corners[i].z;
        }
        rcMarkConvexPolyArea(&ctx, poly, 4, o.minY, o.maxY, RC_NULL_AREA, *chf);
    }
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    RecastPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset.p || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return false;
    RecastPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh.p ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return false;
    if (pmesh.p->npolys == 0) return false;
    for (int i = 0; i < pmesh.p->npolys; ++i)
        pmesh.p->flags[i] = pmesh.p->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh.p->verts;
    params.vertCount = pmesh.p->nverts;
    params.polys = pmesh.p->polys;
    params.polyAreas = pmesh.p->areas;
    params.polyFlags = pmesh.p->flags;
    params.polyCount = pmesh.p->npolys;
    params.nvp = pmesh.p->nvp;
    params.detailMeshes = dmesh.p->meshes;
    params.detailVerts = dmesh.p->verts;
    params.detailVertsCount = dmesh.p->nverts;
    params.detailTris = dmesh.p->tris;
    params.detailTriCount = dmesh.p->ntris;
    params.walkableHeight = set.agentHeight;
    params.walkableRadius = set.agentRadius;
    params.walkableClimb = set.agentClimb;
    rcVcopy(params.bmin, pmesh.p->bmin);
    rcVcopy(params.bmax, pmesh.p->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return false;

    std::unique_ptr<dtNavMesh, DetourDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        if (!mesh) dtFree(data);
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), 4096))) return false;
    s.mesh = std::move(mesh);
    s.query = std::move(query);
    s.polygons = pmesh.p->npolys;
    s.bounds.SetMinMax(Vector3(pmesh.p->bmin[0], pmesh.p->bmin[1], pmesh.p->bmin[2]),
                       Vector3(pmesh.p->bmax[0], pmesh.p->bmax[1], pmesh.p->bmax[2]));
    return true;
}

// ---------------------------------------------------------------------------------------------
// The frame system, the added list, obstacles and the cache
// ---------------------------------------------------------------------------------------------
namespace {
NavMeshSystem* gSystem = nullptr;
std::map<std::string, NavMeshDataPtr>& Cache() {
    static std::map<std::string, NavMeshDataPtr> cache;
    return cache;
}
}  // namespace

struct NavMeshSystem::Impl {
    std::vector<std::pair<int, NavMeshDataPtr>> added;
    int nextInstance = 1;
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshObstacle*> obstacles;
};

NavMeshSystem::NavMeshSystem(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>()) {
    gSystem = this;
    engine.AddSystem(this);
    for (GameObject* root : detail::AllRootObjects()) {
        for (NavMeshObstacle* o : root->GetComponentsInChildren<NavMeshObstacle>())
            if (o->isActiveAndEnabled()) AddObstacle(o);
        for (NavMeshAgent* a : root->GetComponentsInChildren<NavMeshAgent>())
            if (a->isActiveAndEnabled()) AddAgent(a);
    }
}

NavMeshSystem::~NavMeshSystem() {
    if (Engine::Current() == engine_) engine_->RemoveSystem(this);
    if (gSystem == this) gSystem = nullptr;
}

NavMeshSystem* NavMeshSystem::Current() { return gSystem; }

void NavMeshSystem::AddAgent(NavMeshAgent* agent) {
    if (std::find(impl_->agents.begin(), impl_->agents.end(), agent) == impl_->agents.end())
        impl_->agents.push_back(agent);
}
void NavMeshSystem::RemoveAgent(NavMeshAgent* agent) { std::erase(impl_->agents, agent); }
void NavMeshSystem::AddObstacle(NavMeshObstacle* obstacle) {
    if (std::find(impl_->obstacles.begin(), impl_->obstacles.end(), obstacle) == impl_->obstacles.end())
        impl_->obstacles.push_back(obstacle);
}
void NavMeshSystem::RemoveObstacle(NavMeshObstacle* obstacle) { std::erase(impl_->obstacles, obstacle); }

std::vector<ObstacleBox> ObstaclesTouching(const Bounds& bounds, float agentRadius) {
    std::vector<ObstacleBox> out;
    NavMeshSystem* system = NavMeshSystem::Current();
    if (!system) return out;
    for (NavMeshObstacle* o : system->impl().obstacles) {
        if (!o->carving) continue;
        const Matrix4x4& m = o->transform()->localToWorldMatrix();
        // The footprint of the box (its four lower corners seen from above), grown by the agent radius.
        ObstacleBox box;
        Bounds reach;
        float lo = INFINITY, hi = -INFINITY;
        for (int i = 0; i < 8; ++i) {
            Vector3 local = o->center + o->size * Vector3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                                          (i & 4) ? 0.5f : -0.5f);
            Vector3 w(m * Vector4(local, 1));
            lo = std::min(lo, w.y);
            hi = std::max(hi, w.y);
        }
        Vector3 c(m * Vector4(o->center, 1));
        Vector3 ax(m * Vector4(o->size.x * 0.5f, 0, 0, 0)), az(m * Vector4(0, 0, o->size.z * 0.5f, 0));
        ax.y = az.y = 0;
        ax += Vec3::Normalize(ax) * agentRadius;
        az += Vec3::Normalize(az) * agentRadius;
        // Corners in clockwise order seen from above.
        box.corners[0] = c - ax - az;
        box.corners[1] = c - ax + az;
        box.corners[2] = c + ax + az;
        box.corners[3] = c + ax - az;
        box.minY = lo - 0.5f;
        box.maxY = hi;
        reach.SetMinMax(glm::min(glm::min(box.corners[0], box.corners[1]), glm::min(box.corners[2], box.corners[3])),
                        glm::max(glm::max(box.corners[0], box.corners[1]), glm::max(box.corners[2], box.corners[3])));
        reach.SetMinMax({reach.min().x, lo, reach.min().z}, {reach.max().x, hi, reach.max().z});
        if (reach.Intersects(bounds)) out.push_back(box);
    }
    return out;
}

void NavMeshSystem::RefreshObstacles() {
    for (auto& [id, data] : impl_->added) {
        NavMeshDataState& s = data->state();
        if (s.sources.indices.empty()) continue;
        auto now = ObstaclesTouching(SourceBounds(s.sources, s.settings.agentHeight), s.settings.agentRadius);
        if (now == s.obstacles) continue;
        s.obstacles = std::move(now);
        BuildNavMeshState(s);
    }
}

void NavMeshSystem::OnFrameStart() {
    RefreshObstacles();
    float dt = engine_->time().deltaTime;
    // Agents may be disabled by another agent's move; iterate over a copy of live handles.
    std::vector<Ref<NavMeshAgent>> agents(impl_->agents.begin(), impl_->agents.end());
    for (const auto& a : agents)
        if (a) a->Tick(dt);
}

void NavMeshObstacle::OnEnable() {
    if (NavMeshSystem* s = NavMeshSystem::Current()) s->AddObstacle(this);
}
void NavMeshObstacle::OnDisable() {
    if (NavMeshSystem* s = NavMeshSystem::Current()) s->RemoveObstacle(this);
}

NavMeshDataPtr NavMesh::Build(const NavMeshSources& sources, const NavMeshBuildSettings& settings, std::string name) {
    auto data = std::make_shared<NavMeshData>();
    data->name = std::move(name);
    NavMeshDataState& s = data->state();
    s.sources = sources;
    s.settings = settings;
    if (!sources.vertices.empty())
        s.obstacles = ObstaclesTouching(SourceBounds(sources, settings.agentHeight), settings.agentRadius);
    if (!BuildNavMeshState(s)) Debug::Log("NavMesh: nothing walkable in \"" + data->name + "\"");
    return data;
}

int NavMesh::AddNavMeshData(const NavMeshDataPtr& data) {
    NavMeshSystem* system = NavMeshSystem::Current();
    if (!system || !data) return 0;
    auto& impl = system->impl();
    impl.added.emplace_back(impl.nextInstance, data);
    return impl.nextInstance++;
}

void NavMesh::RemoveNavMeshData(int instance) {
    if (NavMeshSystem* system = NavMeshSystem::Current())
        std::erase_if(system->impl().added, [&](const auto& e) { return e.first == instance; });
}

void NavMesh::RemoveAllNavMeshData() {
    if (NavMeshSystem* system = NavMeshSystem::Current()) system->impl().added.clear();
}

std::vector<NavMeshDataPtr> NavMesh::addedData() {
    std::vector<NavMeshDataPtr> out;
    if (NavMeshSystem* system = NavMeshSystem::Current())
        for (auto& [id, data] : system->impl().added) out.push_back(data);
    return out;
}

NavMeshDataPtr NavMesh::CachedData(const std::string& key) {
    auto& slot = Cache()[key];
    if (!slot) {
        slot = std::make_shared<NavMeshData>();
        slot->name = key;
    }
    return slot;
}

void NavMesh::ClearCache() { Cache().clear(); }

// ---------------------------------------------------------------------------------------------
// Surfaces
// ---------------------------------------------------------------------------------------------
NavMeshSources NavMeshSurface::CollectSources() const {
    NavMeshSources sources;
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>()) {
        if (c->isTrigger || !c->enabled() || !((layerMask >> (c->gameObject()->layer & 31)) & 1u)) continue;
        NavMeshArea area = NavMeshArea::Walkable;
        bool skip = false;
        for (GameObject* g = c->gameObject(); g;) {
            if (auto* m = g->GetComponent<NavMeshModifier>(); m && m->enabled()) {
                skip = m->ignoreFromBuild;
                area = m->area;
                break;
            }
            if (g == gameObject()) break;
            Transform* p = g->transform()->parent();
            g = p ? p->gameObject() : nullptr;
        }
        if (skip) continue;
        const Matrix4x4& m = c->transform()->localToWorldMatrix();
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            sources.AddBox(m * TRS(box->center, Quat::identity(), box->size), area);
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            std::vector<Vector3> world;
            for (const Vector3& v : mesh->vertices()) world.push_back(Vector3(m * Vector4(v, 1)));
            sources.AddTriangles(world, mesh->indices(), area);
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
            sources.AddBox(m * TRS(sphere->center, Quat::identity(), Vector3(sphere->radius * 2)), area);
        } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
            Vector3 size(capsule->radius * 2);
            size[std::clamp(capsule->direction, 0, 2)] = std::max(capsule->height, capsule->radius * 2);
            sources.AddBox(m * TRS(capsule->center, Quat::identity(), size), area);
        }
    }
    return sources;
}

void NavMeshSurface::BuildNavMesh() {
    NavMeshSources sources = CollectSources();
    if (!cacheKey.empty()) {
        NavMeshDataPtr cached = NavMesh::CachedData(cacheKey);
        NavMeshDataState& s = cached->state();
        bool same = cached->built() && s.settings == settings && s.sources.vertices == sources.vertices &&
                    s.sources.indices == sources.indices;
        if (!same) {
            NavMeshDataPtr fresh = NavMesh::Build(sources, settings, cacheKey);
            // Fill the cached object itself, so every holder of the key sees the new build.
            uint64_t version = s.version;
            std::swap(s, fresh->state());
            s.version = version + 1;
        }
        navMeshData = cached;
        return;
    }
    navMeshData = NavMesh::Build(sources, settings, gameObject()->name);
}

void NavMeshSurface::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, settings);
    MARVASK_FIELD(v, cacheKey);
    MARVASK_FIELD(v, layerMask);
    MARVASK_FIELD(v, buildOnEnable);
}

void NavMeshSurface::OnEnable() {
    if (!buildOnEnable) return;
    BuildNavMesh();
    instance_ = NavMesh::AddNavMeshData(navMeshData);
}

void NavMeshSurface::OnDisable() {
    if (instance_) NavMesh::RemoveNavMeshData(instance_);
    instance_ = 0;
}

void RegisterNavComponents() {
    ComponentRegistry::Register<NavMeshSurface>();
    ComponentRegistry::Register<NavMeshModifier>();
    ComponentRegistry::Register<NavMeshObstacle>();
    ComponentRegistry::Register<NavMeshAgent>();
}

void FieldTraits<NavMeshDataPtr>::Read(NavMeshDataPtr& v, const Json& j, ReadContext& c) {
    if (j.is_null()) v = nullptr;
    else if (j.is_string()) v = NavMesh::CachedData(j.get<std::string>());
    else detail::ReadError(c, "a navigation data name", j);
}

void FieldTraits<NavMeshDataPtr>::Write(const NavMeshDataPtr& v, Json& j, const WriteContext&) {
    j = v ? Json(v->name) : Json(nullptr);
}

}  // namespace engine
