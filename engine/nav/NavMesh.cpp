// Navigation sources and data, the scene's data sets and cache, surfaces, the boxes obstacles carve
// and the frame system that keeps agents moving (the tiled build itself is in NavMeshTiles.cpp).
#include "engine/core/Json.h"
#include "engine/nav/NavMesh.h"

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/internal/NavMeshState.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Sources
// ---------------------------------------------------------------------------------------------
void NavMeshSources::AddTriangles(const std::vector<Vector3>& worldVertices, const std::vector<uint32_t>& triangles,
                                  NavMeshArea area) {
    // Taken before the append, so the incoming zero-based indices can be shifted to where their
    // vertices land. With 8 vertices already stored, incoming index 2 becomes 10.
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), worldVertices.begin(), worldVertices.end());
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        // A triangle naming a vertex that was not passed in is dropped before either list grows,
        // so areas keeps one entry per index triple.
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
        // Bits 0, 1 and 2 of the corner number pick the + side of x, y and z. Corner 5 (binary
        // 101) is (0.5, -0.5, 0.5). The face table below relies on this numbering.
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
// Defined here because destroying the unique_ptr needs the full NavMeshDataState, which the header
// only forward-declares.
NavMeshData::~NavMeshData() = default;
bool NavMeshData::built() const { return state_->mesh != nullptr; }
Bounds NavMeshData::bounds() const { return state_->bounds; }
int NavMeshData::polygonCount() const { return state_->polygons; }
uint64_t NavMeshData::version() const { return state_->version; }

int NavMeshData::tileCount() const {
    int count = 0;
    // Detour keeps a fixed array of tile slots, and a slot without a header is empty. The pointer
    // must be const, as the public getTile is the const overload.
    if (const dtNavMesh* mesh = state_->mesh.get())
        for (int i = 0; i < mesh->getMaxTiles(); ++i)
            if (const dtMeshTile* tile = mesh->getTile(i); tile && tile->header && tile->header->polyCount > 0) ++count;
    return count;
}
uint64_t NavMeshData::rebuiltTileCount() const { return RebuiltTiles(*state_); }

namespace {

// The box around every source vertex, raised by the agent's height.
Bounds SourceBounds(const NavMeshSources& sources, float height) {
    Bounds b;
    if (sources.vertices.empty()) return b;
    Vector3 lo = sources.vertices.front(), hi = lo;
    for (const Vector3& v : sources.vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
    // The top is raised so that an obstacle hanging above the floor but within an agent's height
    // still counts. Over a floor at y = 0 with height 2, a beam at 1.5 is found.
    b.SetMinMax(lo, hi + Vector3(0, height, 0));
    return b;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The frame system, the added list, obstacles and the cache
// ---------------------------------------------------------------------------------------------
namespace {
// The system constructed last. Components and the static NavMesh functions reach it through
// Current() and do nothing, or return an empty result, while it is null.
NavMeshSystem* gSystem = nullptr;
std::map<std::string, NavMeshDataPtr>& Cache() {
    static std::map<std::string, NavMeshDataPtr> cache;
    return cache;
}
}  // namespace

struct NavMeshSystem::Impl {
    // Instance ids paired with shared data. The same data may appear more than once, each time
    // under its own id.
    std::vector<std::pair<int, NavMeshDataPtr>> added;
    // Counts from 1 because 0 is what AddNavMeshData returns when nothing was added.
    int nextInstance = 1;
    // These are non-owning pointers. OnDisable takes a component out of its list, so the lists
    // hold nothing that has been disabled.
    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshObstacle*> obstacles;
};

NavMeshSystem::NavMeshSystem(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>()) {
    gSystem = this;
    engine.AddSystem(this);
    // Components enabled before this system existed found no Current() to join, so they are picked
    // up here. AddObstacle and AddAgent ignore one that is already listed.
    for (GameObject* root : detail::AllRootObjects()) {
        for (NavMeshObstacle* o : root->GetComponentsInChildren<NavMeshObstacle>())
            if (o->isActiveAndEnabled()) AddObstacle(o);
        for (NavMeshAgent* a : root->GetComponentsInChildren<NavMeshAgent>())
            if (a->isActiveAndEnabled()) AddAgent(a);
    }
}

NavMeshSystem::~NavMeshSystem() {
    // The engine is dereferenced only while it is still the current one; otherwise it may already
    // be gone.
    if (Engine::Current() == engine_) engine_->RemoveSystem(this);
    // A newer system may have taken the global over, and that one must stay registered.
    if (gSystem == this) gSystem = nullptr;
}

NavMeshSystem* NavMeshSystem::Current() { return gSystem; }

void NavMeshSystem::AddAgent(NavMeshAgent* agent) {
    // Listed once only, as a second entry would tick the agent twice in a frame.
    if (std::find(impl_->agents.begin(), impl_->agents.end(), agent) == impl_->agents.end())
        impl_->agents.push_back(agent);
}
void NavMeshSystem::RemoveAgent(NavMeshAgent* agent) { std::erase(impl_->agents, agent); }
void NavMeshSystem::AddObstacle(NavMeshObstacle* obstacle) {
    if (std::find(impl_->obstacles.begin(), impl_->obstacles.end(), obstacle) == impl_->obstacles.end())
        impl_->obstacles.push_back(obstacle);
}
void NavMeshSystem::RemoveObstacle(NavMeshObstacle* obstacle) { std::erase(impl_->obstacles, obstacle); }

namespace {

// The box an obstacle carves: its footprint grown by the agent radius, from half a metre below its
// lowest corner (so it reaches the floor it stands on) to its top.
ObstacleBox CarvedBox(const NavMeshObstacle& o, float agentRadius) {
    const Matrix4x4& m = o.transform()->localToWorldMatrix();
    Vector3 c(m * Vector4(o.center, 1));
    // Half edges of the box in world space. The zero w leaves out the translation, so only turn
    // and scale apply.
    Vector3 ax(m * Vector4(o.size.x * 0.5f, 0, 0, 0));
    Vector3 ay(m * Vector4(0, o.size.y * 0.5f, 0, 0));
    Vector3 az(m * Vector4(0, 0, o.size.z * 0.5f, 0));
    float reachY = std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y);
    // With the centre at y = 1 and a height of 2, reachY is 1, so the box runs from -0.5 to 2. Its
    // centre then lies at 0.75 with a half height of 1.25.
    float lo = c.y - reachY - 0.5f, hi = c.y + reachY;
    ObstacleBox box;
    box.obstacle = o.GetInstanceID();
    box.center = Vector3(c.x, (lo + hi) * 0.5f, c.z);
    box.halfExtents.y = (hi - lo) * 0.5f;
    // The tolerance grows with the box, so rounding in a large transform does not make an upright
    // box count as tilted.
    float tolerance = 1e-4f * (glm::length(ax) + glm::length(ay) + glm::length(az));
    bool upright = std::fabs(ax.y) <= tolerance && std::fabs(az.y) <= tolerance;
    if (!upright) {
        // Tilted: the axis-aligned box around it.
        box.halfExtents.x = std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x) + agentRadius;
        box.halfExtents.z = std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z) + agentRadius;
        return box;
    }
    // A box with no x extent has no x edge to measure a heading from, so the z edge is used
    // instead.
    float hx = std::hypot(ax.x, ax.z), hz = std::hypot(az.x, az.z);
    // The turn about +y that takes +x to the box's x axis (a heading of 90 degrees takes +x to -z).
    float yaw = hx > 0 ? std::atan2(-ax.z, ax.x) : std::atan2(az.x, az.z);
    float quarters = yaw / (Mathf::PI * 0.5f);
    float whole = std::round(quarters);
    // Within 1e-4 of a quarter turn, about 0.009 degrees, the heading counts as exact, so rounding
    // in the matrix does not produce an oriented box.
    if (std::fabs(quarters - whole) < 1e-4f) {
        // Quarter turns carve axis-aligned.
        if (static_cast<int>(whole) % 2 != 0) std::swap(hx, hz);
        // The swap above has already taken up an odd quarter turn. Half extents 2 and 0.5 turned
        // by 90 degrees become 0.5 and 2 with no yaw, while a half turn leaves them as they are.
        yaw = 0;
    }
    // The mesh describes where an agent's centre may go, so each side moves out by the radius. A
    // half extent of 2 with radius 0.5 carves 2.5.
    box.halfExtents.x = hx + agentRadius;
    box.halfExtents.z = hz + agentRadius;
    box.yaw = yaw;
    return box;
}

}  // namespace

std::vector<ObstacleBox> ObstaclesTouching(const Bounds& bounds, float agentRadius) {
    std::vector<ObstacleBox> out;
    NavMeshSystem* system = NavMeshSystem::Current();
    if (!system) return out;
    for (NavMeshObstacle* o : system->impl().obstacles) {
        if (!o->carving) continue;
        ObstacleBox box = CarvedBox(*o, agentRadius);
        // Reach of the turned footprint along the world axes. Half extents 2 and 1 at 45 degrees
        // reach (2 + 1) * 0.707, about 2.12, on both x and z. It serves only the overlap test; the
        // oriented box itself is returned.
        float c = std::fabs(std::cos(box.yaw)), s = std::fabs(std::sin(box.yaw));
        Vector3 reach(c * box.halfExtents.x + s * box.halfExtents.z, box.halfExtents.y,
                      s * box.halfExtents.x + c * box.halfExtents.z);
        Bounds touched;
        touched.SetMinMax(box.center - reach, box.center + reach);
        if (touched.Intersects(bounds)) out.push_back(box);
    }
    return out;
}

namespace {
// Carves the enabled obstacles into `data` as they stand now.
void SyncObstacles(NavMeshData& data) {
    NavMeshDataState& s = data.state();
    if (!data.built()) return;
    // Passes the whole current set rather than a list of changes, so an obstacle that has gone is
    // simply absent from it.
    CarveObstacles(s, ObstaclesTouching(SourceBounds(s.sources, s.settings.agentHeight), s.settings.agentRadius));
}
}  // namespace

void NavMeshSystem::RefreshObstacles() {
    for (auto& [id, data] : impl_->added) SyncObstacles(*data);
}

void NavMeshSystem::OnFrameStart() {
    // Runs before the agents tick, so they notice rebuilt tiles and re-plan in the same frame
    // instead of walking one frame on old polygons.
    RefreshObstacles();
    float dt = engine_->time().deltaTime;
    // Agents may be disabled by another agent's move; iterate over a copy of live handles.
    std::vector<Ref<NavMeshAgent>> agents(impl_->agents.begin(), impl_->agents.end());
    // An agent enabled during this loop is not in the copy and first ticks on the next frame.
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
    // The sources stay with the data: SyncObstacles takes its bounds from them and a surface
    // compares them to decide whether cached data can be reused.
    s.sources = sources;
    s.settings = settings;
    // Failure is only logged. The caller still gets a non-null object whose built() tells the
    // outcome, and SyncObstacles leaves such data alone.
    if (!BuildNavMeshState(s)) Debug::Log("NavMesh: nothing walkable in \"" + data->name + "\"");
    SyncObstacles(*data);
    return data;
}

int NavMesh::AddNavMeshData(const NavMeshDataPtr& data) {
    NavMeshSystem* system = NavMeshSystem::Current();
    if (!system || !data) return 0;
    auto& impl = system->impl();
    // Cached data may come back from an earlier scene with that scene's obstacles carved.
    SyncObstacles(*data);
    impl.added.emplace_back(impl.nextInstance, data);
    return impl.nextInstance++;
}

void NavMesh::RemoveNavMeshData(int instance) {
    // An unknown id removes nothing. The data itself lives on while the cache, a surface or an
    // agent still holds it.
    if (NavMeshSystem* system = NavMeshSystem::Current())
        std::erase_if(system->impl().added, [&](const auto& e) { return e.first == instance; });
}

void NavMesh::RemoveAllNavMeshData() {
    if (NavMeshSystem* system = NavMeshSystem::Current()) system->impl().added.clear();
}

std::vector<NavMeshDataPtr> NavMesh::addedData() {
    // A copy that shares ownership, so the caller can go on using the data even if the scene's
    // list changes meanwhile.
    std::vector<NavMeshDataPtr> out;
    if (NavMeshSystem* system = NavMeshSystem::Current())
        for (auto& [id, data] : system->impl().added) out.push_back(data);
    return out;
}

NavMeshDataPtr NavMesh::CachedData(const std::string& key) {
    // operator[] makes a null entry for a new key, and it is filled at once, so a document may
    // refer to a map before any surface has built it.
    auto& slot = Cache()[key];
    if (!slot) {
        slot = std::make_shared<NavMeshData>();
        slot->name = key;
    }
    return slot;
}

// Existing holders keep their objects, but the next CachedData call for the same key makes a new,
// separate one.
void NavMesh::ClearCache() { Cache().clear(); }

// ---------------------------------------------------------------------------------------------
// Surfaces
// ---------------------------------------------------------------------------------------------
NavMeshSources NavMeshSurface::CollectSources() const {
    NavMeshSources sources;
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>()) {
        // The collider's layer picks one bit of the mask: layer 3 tests the bit of value 8. The &
        // 31 keeps the shift inside 32 bits.
        if (c->isTrigger || !c->enabled() || !((layerMask >> (c->gameObject()->layer & 31)) & 1u)) continue;
        NavMeshArea area = NavMeshArea::Walkable;
        bool skip = false;
        // Climbs from the collider toward the surface and stops at the first enabled modifier, so
        // the nearest one decides alone. A Walkable modifier below a NotWalkable one wins for its
        // own children.
        for (GameObject* g = c->gameObject(); g;) {
            if (auto* m = g->GetComponent<NavMeshModifier>(); m && m->enabled()) {
                skip = m->ignoreFromBuild;
                area = m->area;
                break;
            }
            // The surface's own object is still checked, but modifiers above it have no say.
            if (g == gameObject()) break;
            Transform* p = g->transform()->parent();
            g = p ? p->gameObject() : nullptr;
        }
        if (skip) continue;
        const Matrix4x4& m = c->transform()->localToWorldMatrix();
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            // The inner transform stretches the unit cube to the collider's local box, then m
            // takes it to the world. For size (2, 1, 4) at centre (0, 0.5, 0), corner 7 is (1, 1,
            // 2) locally.
            sources.AddBox(m * TRS(box->center, Quat::identity(), box->size), area);
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            std::vector<Vector3> world;
            for (const Vector3& v : mesh->vertices()) world.push_back(Vector3(m * Vector4(v, 1)));
            sources.AddTriangles(world, mesh->indices(), area);
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
            // A sphere enters the build as the cube around it: radius 0.5 gives a cube of side 1.
            sources.AddBox(m * TRS(sphere->center, Quat::identity(), Vector3(sphere->radius * 2)), area);
        } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
            Vector3 size(capsule->radius * 2);
            // The long axis is never shorter than the diameter. Radius 0.5, height 2 and direction
            // 1 give (1, 2, 1), while a height of 0.6 gives a cube of side 1.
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
            // Swaps the contents, not the pointers, so s still refers to the cached object. The
            // old mesh moves into fresh and is freed with it at the end of the block.
            std::swap(s, fresh->state());
            // The fresh state brought its own count, which could equal one a holder has already
            // seen. Continuing from the old number, say 7 to 8, makes the change visible.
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
    // Gives 0 when there is no system, and OnDisable then has nothing to remove.
    instance_ = NavMesh::AddNavMeshData(navMeshData);
}

void NavMeshSurface::OnDisable() {
    if (instance_) NavMesh::RemoveNavMeshData(instance_);
    // Cleared so that a second disable, or one without a new add, does not try to remove an old
    // id.
    instance_ = 0;
}

void RegisterNavComponents() {
    ComponentRegistry::Register<NavMeshSurface>();
    ComponentRegistry::Register<NavMeshModifier>();
    ComponentRegistry::Register<NavMeshObstacle>();
    ComponentRegistry::Register<NavMeshAgent>();
}

void FieldTraits<NavMeshDataPtr>::Read(NavMeshDataPtr& v, const Json& j, ReadContext& c) {
    // A name resolves to the shared cached object even if it is not built yet; a later build under
    // that key fills the same object.
    if (j.is_null()) v = nullptr;
    else if (j.is_string()) v = NavMesh::CachedData(j.get<std::string>());
    else detail::ReadError(c, "a navigation data name", j);
}

void FieldTraits<NavMeshDataPtr>::Write(const NavMeshDataPtr& v, Json& j, const WriteContext&) {
    j = v ? Json(v->name) : Json(nullptr);
}

}  // namespace engine
