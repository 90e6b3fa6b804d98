// NavMeshAgent over Detour: path planning with findPath, path following with dtPathCorridor, and
// simple steering (accelerate toward the next corner, brake before the end, turn toward the motion).
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/internal/NavMeshState.h"

#include <recastnavigation/DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Limits both the polygons in a planned path and the corners CalculatePath returns. The corridor
// is sized with it too, so it can hold whatever Plan gives back.
constexpr int kMaxPath = 512;
// Detour takes half extents, so an agent is placed on mesh up to 1 m away sideways and 2 m up or
// down.
const float kPlaceExtents[3] = {1.0f, 2.0f, 1.0f};
// Wider than for placing, so a destination somewhat off the mesh still resolves to a polygon near
// it.
const float kTargetExtents[3] = {4.0f, 4.0f, 4.0f};

dtQueryFilter WalkableFilter() {
    dtQueryFilter f;
    // Detour accepts a polygon when it shares a flag with the include mask and none with the
    // exclude mask, so only polygons carrying kWalkableFlag are used.
    f.setIncludeFlags(kWalkableFlag);
    f.setExcludeFlags(0);
    return f;
}

struct MeshPoint {
    NavMeshDataPtr data;
    // Zero is Detour's null reference and means that nothing was found.
    dtPolyRef ref = 0;
    Vector3 point{0};
};

// The nearest point on any added mesh within `extents` of `p`.
MeshPoint Nearest(Vector3 p, const float* extents) {
    MeshPoint best;
    float bestDistance = INFINITY;
    dtQueryFilter filter = WalkableFilter();
    for (const NavMeshDataPtr& data : NavMesh::addedData()) {
        NavMeshDataState& s = data->state();
        if (!s.query) continue;
        dtPolyRef ref = 0;
        float at[3];
        // Detour reports success with a zero reference when no polygon lies in the box, so both
        // the status and the reference are checked.
        if (dtStatusFailed(s.query->findNearestPoly(&p.x, extents, &filter, &ref, at)) || !ref) continue;
        Vector3 q(at[0], at[1], at[2]);
        float d = glm::length(q - p);
        // On equal distances the data set added first is kept.
        if (d < bestDistance) bestDistance = d, best = {data, ref, q};
    }
    return best;
}

// Plans from `start` to the mesh point nearest `target` on one mesh; false when there is no path.
bool Plan(NavMeshDataState& s, dtPolyRef startRef, Vector3 start, Vector3 target, std::vector<dtPolyRef>& path,
          Vector3& end, bool& complete) {
    dtQueryFilter filter = WalkableFilter();
    dtPolyRef endRef = 0;
    float at[3];
    if (dtStatusFailed(s.query->findNearestPoly(&target.x, kTargetExtents, &filter, &endRef, at)) || !endRef)
        return false;
    path.resize(kMaxPath);
    int count = 0;
    if (dtStatusFailed(s.query->findPath(startRef, endRef, &start.x, at, &filter, path.data(), &count, kMaxPath)) ||
        count == 0)
        return false;
    path.resize(static_cast<size_t>(count));
    // When the target cannot be reached, findPath still succeeds with a path to the polygon it
    // found nearest to it, so the last reference differs from endRef.
    complete = path.back() == endRef;
    // The end point must lie on the last polygon of the path, so for a partial path it is pulled
    // from the target polygon onto the one actually reached.
    if (!complete) s.query->closestPointOnPoly(path.back(), at, at, nullptr);
    end = Vector3(at[0], at[1], at[2]);
    return true;
}

}  // namespace

struct NavMeshAgentState {
    // Detour's path state, made when the agent first walks (an agent that never does needs none).
    struct Paths {
        dtPathCorridor corridor;
        dtQueryFilter filter = WalkableFilter();
        Paths() { corridor.init(kMaxPath); }
    };
    std::unique_ptr<Paths> paths;
    Paths& detour() {
        if (!paths) paths = std::make_unique<Paths>();
        return *paths;
    }
    dtPathCorridor& corridor() { return detour().corridor; }
    dtQueryFilter& filter() { return detour().filter; }
    NavMeshDataPtr on;  // the mesh the agent stands on
    uint64_t version = 0;  // of that mesh when the agent was placed on it
    // Tells a mesh built anew as a whole from one where only tiles changed: a different build
    // means the former, a different version alone the latter.
    uint64_t build = 0;
    bool placed = false;
    bool hasPath = false;
    bool hasDestination = false;
    bool stale = false;
    Vector3 destination{0};
    Vector3 position{0};  // on the mesh
    // Tick compares the transform with this to find out whether something else moved the object.
    Vector3 written{0};   // transform position the agent last set
    Vector3 velocity{0}, desired{0};
    float remaining = 0;
};

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<NavMeshAgentState>()) {}
NavMeshAgent::~NavMeshAgent() = default;

Vector3 NavMeshAgent::destination() const { return state_->hasDestination ? state_->destination : transform()->position(); }
bool NavMeshAgent::hasPath() const { return state_->hasPath; }
// Planning happens inside SetDestination and Tick, so a caller never sees a path still being
// worked out.
bool NavMeshAgent::pathPending() const { return false; }
bool NavMeshAgent::isPathStale() const { return state_->stale; }
bool NavMeshAgent::isOnNavMesh() const { return state_->placed; }
Vector3 NavMeshAgent::velocity() const { return state_->velocity; }
Vector3 NavMeshAgent::desiredVelocity() const { return state_->desired; }
float NavMeshAgent::remainingDistance() const { return state_->hasPath ? state_->remaining : 0.0f; }
Vector3 NavMeshAgent::nextPosition() const { return state_->position; }

namespace {

bool Place(NavMeshAgentState& s, Vector3 at) {
    MeshPoint p = Nearest(at, kPlaceExtents);
    s.placed = p.ref != 0;
    // Resetting the corridor below throws its path away, so a caller that wants to walk on must
    // call Replan. The destination is left alone for that purpose.
    s.hasPath = false;
    if (!s.placed) {
        // Lets go of the data so that an agent off the mesh does not keep it alive.
        s.on = nullptr;
        return false;
    }
    s.on = p.data;
    s.version = p.data->version();
    s.build = p.data->state().build;
    s.corridor().reset(p.ref, &p.point.x);
    s.position = p.point;
    return true;
}

// Up to three next corners of the path and the length left (corners, then straight to the end).
int Corners(NavMeshAgentState& s, NavMeshDataState& mesh, Vector3* out) {
    float corners[3 * 3];
    unsigned char flags[3];
    dtPolyRef polys[3];
    int n = s.corridor().findCorners(corners, flags, polys, 3, mesh.query.get(), &s.filter());
    float remaining = 0;
    Vector3 from = s.position;
    for (int i = 0; i < n; ++i) {
        out[i] = Vector3(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
        remaining += glm::length(out[i] - from);
        from = out[i];
    }
    const float* target = s.corridor().getTarget();
    // When the corners stop short of the end, the rest is counted as a straight line, so the
    // length can come out too small on a winding path. From the origin, corners (3, 0, 0) and (3,
    // 0, 4) give 3 + 4 = 7, with nothing added if the second is the end.
    if (!(n > 0 && (flags[n - 1] & DT_STRAIGHTPATH_END)))
        remaining += glm::length(Vector3(target[0], target[1], target[2]) - from);
    s.remaining = remaining;
    return n;
}

bool Replan(NavMeshAgentState& s) {
    if (!s.placed || !s.hasDestination) return false;
    NavMeshDataState& mesh = s.on->state();
    std::vector<dtPolyRef> path;
    Vector3 end;
    bool complete = false;
    s.hasPath = Plan(mesh, s.corridor().getFirstPoly(), s.position, s.destination, path, end, complete);
    if (s.hasPath) {
        s.corridor().setCorridor(&end.x, path.data(), static_cast<int>(path.size()));
        Vector3 corners[3];
        // The corners are not used here. The call sets s.remaining, so remainingDistance() is
        // right before the next Tick.
        Corners(s, mesh, corners);
    }
    s.stale = false;
    return s.hasPath;
}

// How the mesh under the agent changed since it was placed: not at all, some tiles rebuilt by
// obstacles (the mesh stays), or swapped, removed or built anew as a whole.
enum class MeshChange { None, Tiles, Whole };

MeshChange ChangeSince(const NavMeshAgentState& s) {
    // Checked first because polygon references from before a whole build mean nothing in the new
    // mesh.
    if (!s.on || s.on->state().build != s.build) return MeshChange::Whole;
    bool added = false;
    // The data can be intact yet taken out of the scene's list, and an agent must not go on
    // walking on it.
    for (const NavMeshDataPtr& d : NavMesh::addedData()) added = added || d == s.on;
    if (!added) return MeshChange::Whole;
    return s.on->version() == s.version ? MeshChange::None : MeshChange::Tiles;
}

}  // namespace

bool NavMeshAgent::SetDestination(Vector3 target) {
    NavMeshAgentState& s = *state_;
    s.destination = target;
    s.hasDestination = true;
    // An agent already standing on an unchanged mesh keeps its place. The mesh lies baseOffset
    // below the object's position, hence the subtraction.
    if (!s.placed || ChangeSince(s) != MeshChange::None) Place(s, transform()->position() - Vector3(0, baseOffset, 0));
    if (s.placed) s.written = transform()->position();
    // Returns false for an agent that is off the mesh, but the destination is remembered, and Tick
    // plans toward it once the agent can be placed.
    return Replan(s);
}

void NavMeshAgent::ResetPath() {
    state_->hasPath = false;
    state_->hasDestination = false;
    state_->stale = false;
    // The velocity is kept, so Tick slows the agent down at its acceleration instead of stopping
    // it dead.
    state_->desired = Vector3(0);
}

bool NavMeshAgent::Warp(Vector3 position) {
    NavMeshAgentState& s = *state_;
    s.hasDestination = false;
    s.stale = false;
    s.velocity = s.desired = Vector3(0);
    // On failure the object stays where it was, but the destination and the motion are already
    // gone.
    if (!Place(s, position)) return false;
    transform()->SetPosition(s.position + Vector3(0, baseOffset, 0));
    // Read back from the transform instead of reusing the computed value, because Tick compares
    // the two exactly and rounding would look like an outside move.
    s.written = transform()->position();
    return true;
}

void NavMeshAgent::Tick(float dt) {
    NavMeshAgentState& s = *state_;
    Transform* t = transform();
    if (!s.placed || t->position() != s.written) {
        // First frame, or the object was moved by something else: stand where the object is.
        bool hadDestination = s.hasDestination;
        // An agent with no mesh in reach does nothing this frame and tries again on the next.
        if (!Place(s, t->position() - Vector3(0, baseOffset, 0))) return;
        s.written = t->position();
        if (hadDestination) Replan(s);
    }
    MeshChange change = ChangeSince(s);
    if (change == MeshChange::Tiles) {
        // Obstacles rebuilt tiles of this mesh: stand where the agent is and re-plan at once, keeping
        // its speed, so it walks on without a pause.
        bool hadDestination = s.hasDestination;
        // Uses the mesh position, not the transform, because the two drift apart while
        // updatePosition is off. If no mesh is left in reach, the placed check further down ends
        // the tick.
        if (Place(s, s.position) && hadDestination) Replan(s);
    } else if (change == MeshChange::Whole) {
        // The mesh under the path was swapped or rebuilt: the path is stale until the next frame.
        if (s.stale) {
            bool hadDestination = s.hasDestination;
            if (Place(s, t->position() - Vector3(0, baseOffset, 0)) && hadDestination) Replan(s);
            // Replan clears this too, but it does not run when placing failed or there was no
            // destination.
            s.stale = false;
        } else {
            // An agent with a path stands still for this frame and reports isPathStale(). One
            // without a path has nothing to report and is placed on the new mesh at once.
            s.stale = s.hasPath;
            s.desired = Vector3(0);
            if (!s.stale) Place(s, t->position() - Vector3(0, baseOffset, 0));
            return;
        }
    }
    if (!s.placed) return;
    NavMeshDataState& mesh = s.on->state();

    // Steering toward the next corner.
    s.desired = Vector3(0);
    bool arrived = false;
    if (s.hasPath) {
        Vector3 corners[3];
        int n = Corners(s, mesh, corners);
        float remaining = s.remaining;
        Vector3 next = s.position;
        for (int i = 0; i < n; ++i) {
            next = corners[i];
            // A corner within 1 cm gives no usable direction, so steering looks on to the one
            // after it.
            if (glm::length(next - s.position) > 0.01f) break;
        }
        // The 1 cm floor lets an agent with a stopping distance of zero arrive, as it would hardly
        // ever hit the end point exactly.
        arrived = n == 0 || remaining <= std::max(stoppingDistance, 0.01f);
        if (!arrived && !isStopped) {
            Vector3 dir = next - s.position;
            // Steering is horizontal; the height is taken from the mesh after the move.
            dir.y = 0;
            dir = Vec3::Normalize(dir);
            float wish = speed;
            // The speed from which the agent can still stop in the distance left, v = sqrt(2 * a *
            // d). With acceleration 8 and 1 m to go it is 4 m/s, and it falls to zero at the
            // stopping distance.
            if (autoBraking) wish = std::min(wish, std::sqrt(2.0f * acceleration * std::max(remaining - stoppingDistance, 0.0f)));
            s.desired = dir * wish;
        }
    }
    // Without braking the agent comes in at full speed, so it is stopped at once instead of
    // sliding past the end.
    if (arrived && !autoBraking) s.velocity = Vector3(0);
    s.velocity = Vec3::MoveTowards(s.velocity, s.desired, acceleration * dt);
    Vector3 step = s.velocity * dt;
    // Keeps a long frame from overshooting: a step of 0.3 with 0.1 left is scaled to a third.
    if (s.hasPath && !arrived && glm::length(step) > s.remaining) step *= s.remaining / glm::length(step);
    if (glm::length(step) > 0) {
        Vector3 wanted = s.position + step;
        // The corridor slides the move along the mesh edges and keeps its first polygon under the
        // agent, so the position is read back instead of taking wanted as it is.
        s.corridor().movePosition(&wanted.x, mesh.query.get(), &s.filter());
        const float* p = s.corridor().getPos();
        s.position = Vector3(p[0], p[1], p[2]);
        float h = 0;
        if (dtStatusSucceed(mesh.query->getPolyHeight(s.corridor().getFirstPoly(), p, &h))) s.position.y = h;
    }
    if (updatePosition) {
        // With updatePosition off the agent still moves on the mesh, and the caller can follow it
        // through nextPosition().
        t->SetPosition(s.position + Vector3(0, baseOffset, 0));
        s.written = t->position();
    }
    // The agent faces the way it really moves, not the way it wants to, and below 1 cm/s it keeps
    // its heading, as the direction would be mostly noise.
    Vector3 flat(s.velocity.x, 0, s.velocity.z);
    if (updateRotation && glm::length(flat) > 0.01f)
        t->SetRotation(Quat::RotateTowards(t->rotation(), Quat::LookRotation(flat), angularSpeed * dt));
}

void NavMeshAgent::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, speed);
    MARVASK_FIELD(v, angularSpeed);
    MARVASK_FIELD(v, acceleration);
    MARVASK_FIELD(v, stoppingDistance);
    MARVASK_FIELD(v, autoBraking);
    MARVASK_FIELD(v, isStopped);
    MARVASK_FIELD(v, updatePosition);
    MARVASK_FIELD(v, updateRotation);
    MARVASK_FIELD(v, autoTraverseOffMeshLink);
    MARVASK_FIELD(v, baseOffset);
}

void NavMeshAgent::OnEnable() {
    // Makes the next Tick place the agent from its transform. A destination set before it was
    // disabled is still held, so it is planned again then.
    state_->placed = false;
    if (NavMeshSystem* s = NavMeshSystem::Current()) s->AddAgent(this);
}

void NavMeshAgent::OnDisable() {
    state_->velocity = state_->desired = Vector3(0);
    state_->hasPath = false;
    if (NavMeshSystem* s = NavMeshSystem::Current()) s->RemoveAgent(this);
}

// ---------------------------------------------------------------------------------------------
// Queries on the added meshes
// ---------------------------------------------------------------------------------------------
bool NavMesh::SamplePosition(Vector3 position, Vector3& hit, float maxDistance) {
    float extents[3] = {maxDistance, maxDistance, maxDistance};
    MeshPoint p = Nearest(position, extents);
    // The search box reaches further at its corners than maxDistance. With a limit of 1, a point
    // offset by (0.9, 0, 0.9) is inside the box but about 1.27 away, so it is refused and hit
    // stays untouched.
    if (!p.ref || glm::length(p.point - position) > maxDistance) return false;
    hit = p.point;
    return true;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
    // Cleared first, so a failed call does not leave corners from an earlier one.
    path = {};
    MeshPoint start = Nearest(from, kPlaceExtents);
    if (!start.ref) return false;
    NavMeshDataState& s = start.data->state();
    std::vector<dtPolyRef> polys;
    Vector3 end;
    // Only the mesh under the start is searched, so a path never crosses from one data set to
    // another.
    if (!Plan(s, start.ref, start.point, to, polys, end, path.complete)) return false;
    std::vector<float> points(kMaxPath * 3);
    int count = 0;
    s.query->findStraightPath(&start.point.x, &end.x, polys.data(), static_cast<int>(polys.size()), points.data(),
                              nullptr, nullptr, &count, kMaxPath);
    for (int i = 0; i < count; ++i) path.corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
    // A partial path also returns true; path.complete tells whether it reaches the target.
    return count > 0;
}

}  // namespace engine
