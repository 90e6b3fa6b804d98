// Collider settings, the Bullet shapes they make, and their registration with the physics world.
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PhysicsState.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// A triangle mesh shape that owns the triangles it was made from.
struct MeshArrays {
    // The Bullet array below keeps raw pointers into these two vectors, so they must not be
    // resized or freed while the shape exists.
    std::vector<btVector3> points;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
    MeshArrays(std::vector<btVector3> p, std::vector<int> i) : points(std::move(p)), indices(std::move(i)) {
        btIndexedMesh mesh;
        // Counts come from the members, not from the parameters, which have been moved from by
        // now. The strides are in bytes: three ints per triangle and one whole btVector3 per
        // point.
        mesh.m_numTriangles = static_cast<int>(indices.size() / 3);
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = static_cast<int>(points.size());
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(points.data());
        mesh.m_vertexStride = sizeof(btVector3);
        array.addIndexedMesh(mesh, PHY_INTEGER);
    }
};

// The order of the bases matters: MeshArrays is built first because the Bullet base reads the
// triangles in its constructor, and it is destroyed last.
class OwnedMeshShape final : private MeshArrays, public btBvhTriangleMeshShape {
public:
    OwnedMeshShape(std::vector<btVector3> p, std::vector<int> i)
        : MeshArrays(std::move(p), std::move(i)), btBvhTriangleMeshShape(&array, true) {}
};

}  // namespace

// Climbs from the collider's own object to the root and returns the nearest active body. A
// disabled body is passed over, so one further up can take its place.
Rigidbody* Collider::attachedRigidbody() const {
    for (GameObject* g = gameObject(); g;) {
        if (auto* rb = g->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
        Transform* parent = g->transform()->parent();
        g = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    Bounds out;
    // The box follows the pose held by physics, not the Transform. The pose comes from the
    // collider's own collision object if it has one, else from the owning body combined with the
    // collider's place in it. With neither, or without a shape, a default Bounds is returned.
    ColliderState* s = physicsState;
    if (!s || !s->shape) return out;
    btTransform pose;
    if (s->object) {
        pose = s->object->getWorldTransform();
    } else if (s->owner && s->owner->physicsState && s->owner->physicsState->rigid) {
        pose = s->owner->physicsState->rigid->getWorldTransform() * s->relative;
    } else {
        return out;
    }
    btVector3 lo, hi;
    s->shape->getAabb(pose, lo, hi);
    out.SetMinMax(FromBullet(lo), FromBullet(hi));
    return out;
}

void Collider::Fields(FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    MARVASK_FIELD(visitor, isTrigger);
}

void Collider::OnEnable() {
    // With no current world nothing is registered, and nothing here tries again later.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddCollider(this);
}
void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveCollider(this);
}
void Collider::OnDestroy() {
    // Asked for here as well as in OnDisable, so RemoveCollider can be called for a collider that
    // was already taken out.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveCollider(this);
}

// --- box ---
void BoxCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    MARVASK_FIELD(visitor, center);
    MARVASK_FIELD(visitor, size);
}
void BoxCollider::ShapeKey(std::vector<float>& key) const {
    // The leading number tells the kinds apart: 1 box, 2 sphere, 3 capsule, 4 mesh. The rest are
    // the settings CreateShape uses, so a new setting that alters the shape belongs in the key
    // too.
    key.insert(key.end(), {1, center.x, center.y, center.z, size.x, size.y, size.z});
}
std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale, Vector3& offset) const {
    offset = center;
    // Bullet takes half extents. Size 2 at scale -3 gives 3, and a flat side gets the small
    // minimum instead of zero.
    Vector3 half = glm::max(glm::abs(size * scale) * 0.5f, Vector3(1e-4f));
    return std::make_unique<btBoxShape>(ToBullet(half));
}

// --- sphere ---
void SphereCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    MARVASK_FIELD(visitor, center);
    MARVASK_FIELD(visitor, radius);
}
void SphereCollider::ShapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {2, center.x, center.y, center.z, radius});
}
std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale, Vector3& offset) const {
    offset = center;
    // A sphere cannot stretch, so the largest scale wins: radius 0.5 at scale (1, 2, 3) becomes
    // 1.5.
    float s = std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
    return std::make_unique<btSphereShape>(std::max(std::fabs(radius) * s, 1e-4f));
}

// --- capsule ---
void CapsuleCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    MARVASK_FIELD(visitor, center);
    MARVASK_FIELD(visitor, radius);
    MARVASK_FIELD(visitor, height);
    MARVASK_FIELD(visitor, direction);
}
void CapsuleCollider::ShapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {3, center.x, center.y, center.z, radius, height, static_cast<float>(direction)});
}
std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale, Vector3& offset) const {
    offset = center;
    // 0, 1 and 2 mean X, Y and Z; other values go to the nearest of these, which also keeps the
    // scale lookups in range.
    int axis = std::clamp(direction, 0, 2);
    float along = std::fabs(scale[axis]);
    float across = MaxAbs(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float r = std::max(std::fabs(radius) * across, 1e-4f);
    // Bullet's capsule height runs between the cap centres, while height here is the full length.
    // Height 2 with radius 0.5 leaves 1; a height below the diameter leaves 0, which is a sphere.
    float straight = std::max(std::fabs(height) * along - 2.0f * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

// --- mesh ---
void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    size_t whole = indices.size() - indices.size() % 3;
    std::vector<uint32_t> kept;
    kept.reserve(whole);
    for (size_t i = 0; i < whole; i += 3) {
        // Bullet looks points up by these indices, so a triangle naming a vertex that does not
        // exist is dropped whole. Leftover indices after the last full triple are dropped too: 8
        // become 6.
        if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() && indices[i + 2] < vertices.size())
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(kept);
    // Changes the shape key, which holds this number in place of the vertices themselves.
    ++version_;
}
// The triangles are not visited; they come in through SetTriangles.
void MeshCollider::Fields(FieldVisitor& visitor) {
    Collider::Fields(visitor);
    MARVASK_FIELD(visitor, convex);
}
void MeshCollider::ShapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {4, convex ? 1.0f : 0.0f, static_cast<float>(version_)});
}
std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 scale, Vector3& offset) const {
    offset = Vector3(0);
    if (convex) {
        if (vertices_.empty()) return std::make_unique<btEmptyShape>();
        auto hull = std::make_unique<btConvexHullShape>();
        // The false puts off the bounds update, which is done once after the loop instead of for
        // each point. The hull uses the vertices alone and ignores the indices.
        for (const Vector3& v : vertices_) hull->addPoint(ToBullet(v * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(0.01f);
        return hull;
    }
    if (indices_.empty()) return std::make_unique<btEmptyShape>();
    std::vector<btVector3> points;
    points.reserve(vertices_.size());
    for (const Vector3& v : vertices_) points.push_back(ToBullet(v * scale));
    // Converted to int to match the PHY_INTEGER type the mesh array declares. The scale is baked
    // into the points, so another scale needs a new shape.
    std::vector<int> tris(indices_.begin(), indices_.end());
    return std::make_unique<OwnedMeshShape>(std::move(points), std::move(tris));
}

}  // namespace engine
