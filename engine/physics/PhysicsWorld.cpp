// The Bullet world behind the physics components.
//
//   1. Registry       colliders and bodies join when enabled and leave when disabled or destroyed
//   2. Structure      which collider rides on which body; shapes and Bullet objects rebuilt on edits
//   3. Poses          transforms pushed in before a step (or a query), dynamic bodies written back
//   4. Step           the fixed step, contact gathering and enter/stay/exit reports
//   5. Queries        ray and sphere casts
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsState.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

// Mirrors enabled colliders and bodies into Bullet objects, steps them and reports the results
// back to behaviours. Components own no Bullet data: each has a record here, linked through
// physicsState, and StructurePass compares records with component fields to find what must be
// rebuilt. A fixed step syncs structure and poses, applies requested moves, steps, writes poses
// back and gathers contacts; the reports wait in a queue until OnAfterFixedUpdate. Queries run the
// same sync when it is stale and map Bullet hits back to colliders through Resolve. The world
// constructed last is the current one.
PhysicsWorld* gCurrent = nullptr;

// Two colliders count as touching from this separation down (the usual contact offset).
constexpr float kContactDistance = 0.01f;

// Bullet damping per second that matches drag applied as v /= (1 + dt * drag) at the fixed step.
float DampingFor(float drag) {
    // Zero or negative drag means no damping, which also keeps the division below away from a zero
    // divisor.
    if (drag <= 0) return 0;
    // Bullet scales velocity by (1 - damping)^dt. With drag 1 a step of 0.02 s should give 1 /
    // 1.02; over 50 steps that is about 0.372, so the damping is about 0.628. The 0.02 and 50
    // belong together and assume that step length.
    return 1.0f - std::pow(1.0f / (1.0f + 0.02f * drag), 50.0f);
}

btTransform Pose(Vector3 p, Quaternion q) { return btTransform(ToBullet(q), ToBullet(p)); }

// World pose of a collider's shape origin.
btTransform ShapePose(const ColliderState& s) {
    // The offset is unscaled, so TransformPoint applies the scale to it. The pose itself carries
    // none, because the scale is already built into the shape.
    Transform* t = s.collider->transform();
    return Pose(t->TransformPoint(s.shapeOffset), t->rotation());
}

// What the pair filter needs to know about a Bullet object, whichever kind of record stands behind
// it. A scenery collider has no owner.
struct ObjectInfo {
    Rigidbody* owner = nullptr;
    bool trigger = false;
    bool dynamic = false;
    int layer = 0;
};

// The user index tells which record type the user pointer holds, so it must be checked before the
// cast. An object with neither index keeps the defaults.
ObjectInfo InfoOf(const btCollisionObject* object) {
    ObjectInfo info;
    if (object->getUserIndex() == kObjectBody) {
        auto* b = static_cast<BodyState*>(object->getUserPointer());
        info.owner = b->body;
        info.dynamic = !b->kinematic;
        info.layer = b->layer;
    } else if (object->getUserIndex() == kObjectCollider) {
        auto* c = static_cast<ColliderState*>(object->getUserPointer());
        info.owner = c->owner;
        info.trigger = c->trigger;
        info.layer = c->layer;
    }
    return info;
}

// An out-of-range `a` has an empty mask and collides with nothing; masking `b` keeps the shift
// within 32 bits.
bool LayersCollide(int a, int b) { return (Physics::GetLayerCollisionMask(a) >> (b & 31)) & 1u; }

// Which pairs the world looks at: layers that collide, not two parts of one body, and only pairs
// that can report something (a trigger needs a body on either side, a solid contact a dynamic one).
struct PairFilter final : btOverlapFilterCallback {
    // Bullet asks this when two boxes start to overlap, not again while the pair lasts. A change
    // of layer therefore needs Readd, and an object's record must be filled in before it is added.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        ObjectInfo a = InfoOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        ObjectInfo b = InfoOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // The null test matters: two scenery colliders both have no owner and are not parts of one
        // body.
        if (a.owner && a.owner == b.owner) return false;
        if (!LayersCollide(a.layer, b.layer)) return false;
        // Any body will do here, kinematic ones included, so a kinematic door can set off a
        // scenery trigger. Two scenery colliders cannot.
        if (a.trigger || b.trigger) return a.owner || b.owner;
        return a.dynamic || b.dynamic;
    }
};

float DistanceToBox(const btVector3& p, const btVector3& lo, const btVector3& hi) {
    // Per axis this is the gap to the box, or 0 between its faces. For a box from -1 to 2 and p at
    // 5, max(-6, 0, 3) gives 3. A point inside is at distance 0.
    btVector3 d(std::max({lo.x() - p.x(), 0.0f, p.x() - hi.x()}), std::max({lo.y() - p.y(), 0.0f, p.y() - hi.y()}),
                std::max({lo.z() - p.z(), 0.0f, p.z() - hi.z()}));
    return d.length();
}

enum class ContactEvent { Enter, Stay, Exit };

}  // namespace

// ---------------------------------------------------------------------------------------------
// World state
// ---------------------------------------------------------------------------------------------
// The records of a collider or body map in the order their components were made (instance ids), not
// in the map's order, which follows addresses: the order in which objects enter and move in the Bullet
// world changes the simulation, and addresses differ from run to run (they follow the allocator, and so
// the loading threads).
template <class Map>
class InIdOrder {
public:
    using Entry = typename Map::value_type;
    // Stores pointers to the map's entries, not copies, so no entry may be erased while the loop
    // runs. Changing the records themselves is fine.
    explicit InIdOrder(Map& records) {
        order_.reserve(records.size());
        for (Entry& entry : records) order_.push_back(&entry);
        std::sort(order_.begin(), order_.end(),
                  [](const Entry* x, const Entry* y) { return x->first->GetInstanceID() < y->first->GetInstanceID(); });
    }
    struct Iterator {
        typename std::vector<Entry*>::const_iterator at;
        // Yields the map entry itself, so loops can unpack key and record as they would from the
        // map.
        Entry& operator*() const { return **at; }
        Iterator& operator++() {
            ++at;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at != other.at; }
    };
    Iterator begin() const { return {order_.begin()}; }
    Iterator end() const { return {order_.end()}; }

private:
    std::vector<Entry*> order_;
};

struct PhysicsWorld::Impl {
    Engine* engine = nullptr;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Declared after the four parts it is built from, so it is constructed after them and
    // destroyed before them.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;

    // The map owns the records, while components and Bullet user pointers refer to them by raw
    // pointer. A record must leave both before it is freed.
    std::unordered_map<Collider*, std::unique_ptr<ColliderState>> colliders;
    std::unordered_map<Rigidbody*, std::unique_ptr<BodyState>> bodies;
    // Records of removed colliders, freed once no compound shape can point at their shapes.
    std::vector<std::unique_ptr<ColliderState>> retired;
    // Set when components join or leave or a body needs rebuilding, and cleared at the end of
    // StructurePass. While set, queries and Prepare do not take their shortcuts.
    bool structureDirty = true;
    // All bits set means the settings were not read yet.
    uint64_t settingsVersion = ~0ull;
    Vector3 gravity{0};
    // Frame and fixed time of the last query sync; -1 as the frame forces a new one.
    int64_t queryFrame = -1;
    double queryFixedTime = -1;
    // Box around every collision object as of the last sync or step.
    btVector3 extentMin{0, 0, 0}, extentMax{0, 0, 0};
    // Takes the union of the broadphase boxes, which ClipLength uses to bound rays. With no
    // objects in the world the former box stays.
    void UpdateExtent() {
        const auto& objects = world.getCollisionObjectArray();
        bool first = true;
        for (int i = 0; i < objects.size(); ++i) {
            const btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
            if (!proxy) continue;
            // The first box replaces the old extent instead of growing it, so the extent can
            // shrink again.
            if (first) extentMin = proxy->m_aabbMin, extentMax = proxy->m_aabbMax, first = false;
            extentMin.setMin(proxy->m_aabbMin);
            extentMax.setMax(proxy->m_aabbMax);
        }
    }

    // Touching pairs as of the last step, keyed by the two colliders' instance ids (smaller first).
    struct Pair {
        // References rather than plain pointers, because a report can wait while its colliders go
        // away; Dispatch tests both before use.
        Ref<Collider> a, b;
        bool trigger = false;
        std::vector<ContactPoint> contacts;  // seen from a: normals point from b toward a
        Vector3 impulse{0};                  // applied to a
        Vector3 velocityA{0}, velocityB{0};
    };
    std::map<std::pair<int, int>, Pair> touching;
    // Holds a copy of the pair, since the entry in `touching` may be erased or replaced before the
    // report is sent.
    struct Report {
        ContactEvent event;
        Pair pair;
    };
    std::vector<Report> reports;

    // --- Bullet object management ---
    void AddObject(btCollisionObject* o) { world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, -1); }
    void AddRigid(btRigidBody* r) { world.addRigidBody(r, btBroadphaseProxy::DefaultFilter, -1); }
    // Takes a body and its triggers out of the Bullet world but keeps the record for a rebuild.
    // Calling it twice does no harm: the second call finds the body out of the world and the lists
    // empty.
    void Detach(BodyState& b) {
        if (b.rigid && b.rigid->isInWorld()) {
            // Velocities go to the component so that BuildBody can restore them. A kinematic
            // body's are not saved, which lets the zeros written by CheckBodySettings stand when
            // it turns dynamic.
            if (!b.kinematic) {
                b.body->storedVelocity = FromBullet(b.rigid->getLinearVelocity());
                b.body->storedAngularVelocity = FromBullet(b.rigid->getAngularVelocity());
            }
            world.removeRigidBody(b.rigid.get());
        }
        for (ColliderState* t : b.triggers) {
            // The object may be gone already, as StructurePass drops a changed trigger's object
            // before detaching its body.
            if (t->object) world.removeCollisionObject(t->object.get());
            t->object.reset();
        }
        b.triggers.clear();
        b.parts.clear();
    }
    // Removal comes before the reset because the Bullet world keeps a raw pointer to the object.
    void DropObject(ColliderState& c) {
        if (c.object) world.removeCollisionObject(c.object.get());
        c.object.reset();
    }
    // Taking an object out and putting it back makes the broadphase form its pairs anew, and so
    // ask PairFilter again. Rigid bodies must go through their own add and remove calls.
    void Readd(btCollisionObject* o) {
        if (auto* r = btRigidBody::upcast(o)) {
            world.removeRigidBody(r);
            AddRigid(r);
        } else {
            world.removeCollisionObject(o);
            AddObject(o);
        }
    }

    // Climbs from the collider's object to the root and returns the first body that is registered
    // here. A disabled Rigidbody has no record, so the search passes it and may settle on one
    // further up.
    Rigidbody* FindOwner(const Collider* c) const {
        for (GameObject* g = c->gameObject(); g;) {
            for (const auto& comp : g->components()) {
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && bodies.count(rb)) return rb;
            }
            Transform* parent = g->transform()->parent();
            g = parent ? parent->gameObject() : nullptr;
        }
        return nullptr;
    }

    void UpdateGravity(BodyState& b) {
        // Gravity is set per body because world gravity is switched off for them in BuildBody;
        // this is how useGravity takes effect.
        if (b.rigid && !b.kinematic) b.rigid->setGravity(b.gravity ? ToBullet(gravity) : btVector3(0, 0, 0));
    }

    void ApplyConstraints(BodyState& b) {
        if (!b.rigid) return;
        auto c = b.constraints;
        using RC = RigidbodyConstraints;
        // A factor of 0 cancels forces and impulses along that axis, and 1 leaves it free.
        b.rigid->setLinearFactor(btVector3(HasConstraint(c, RC::FreezePositionX) ? 0 : 1,
                                           HasConstraint(c, RC::FreezePositionY) ? 0 : 1,
                                           HasConstraint(c, RC::FreezePositionZ) ? 0 : 1));
        b.rigid->setAngularFactor(btVector3(HasConstraint(c, RC::FreezeRotationX) ? 0 : 1,
                                            HasConstraint(c, RC::FreezeRotationY) ? 0 : 1,
                                            HasConstraint(c, RC::FreezeRotationZ) ? 0 : 1));
    }

    void StructurePass();
    void RebuildShape(ColliderState& c);
    void BuildStatic(ColliderState& c);
    void BuildBody(BodyState& b, const std::vector<ColliderState*>& attached);
    void CheckBodySettings(BodyState& b);
    void SyncPoses();
    void WriteBack();
    void GatherContacts();
    void Dispatch();
    void EndPairsOf(const Collider* c);
    Collider* Resolve(const btCollisionObject* o, int part, int index, const btVector3& point) const;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>()) {
    impl_->engine = &engine;
    // Installed before any object is added, so that no pair escapes the filter.
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    // Bullet now refreshes boxes of active objects only. Code that moves anything else must call
    // updateSingleAabb, or the broadphase works with the old box.
    impl_->world.setForceUpdateAllAabbs(false);
    gCurrent = this;
    engine.AddSystem(this);
    // Components enabled before this world existed are picked up here. Enlist ignores one that is
    // already registered.
    for (GameObject* root : detail::AllRootObjects()) {
        for (Rigidbody* rb : root->GetComponentsInChildren<Rigidbody>())
            if (rb->isActiveAndEnabled()) AddBody(rb);
        for (Collider* c : root->GetComponentsInChildren<Collider>())
            if (c->isActiveAndEnabled()) AddCollider(c);
    }
}

PhysicsWorld::~PhysicsWorld() {
    // The engine is touched only if it is still the current one.
    if (Engine::Current() == impl_->engine) impl_->engine->RemoveSystem(this);
    // Bullet objects leave the world before their records are freed, and the components' links are
    // cleared so that none points at a freed record.
    for (auto& [rb, b] : impl_->bodies) {
        impl_->Detach(*b);
        rb->physicsState = nullptr;
    }
    for (auto& [c, s] : impl_->colliders) {
        impl_->DropObject(*s);
        c->physicsState = nullptr;
    }
    impl_->bodies.clear();
    impl_->colliders.clear();
    // A world created later may have taken the place and must keep it.
    if (gCurrent == this) gCurrent = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return gCurrent; }

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

// ---------------------------------------------------------------------------------------------
// 1. Registry
// ---------------------------------------------------------------------------------------------
namespace {
// Gives a component its record (once) and links the two.
template <class Map, class Key>
bool Enlist(Map& records, Key* component) {
    // Indexing creates an empty slot for a new component, so a filled slot means it was registered
    // before and the call changes nothing.
    auto& slot = records[component];
    if (slot) return false;
    slot = std::make_unique<typename Map::mapped_type::element_type>();
    component->physicsState = slot.get();
    return true;
}
}  // namespace

void PhysicsWorld::AddCollider(Collider* collider) {
    if (!Enlist(impl_->colliders, collider)) return;
    collider->physicsState->collider = collider;
    // Nothing is built yet: the next structure pass finds the owner and makes the shape.
    impl_->structureDirty = true;
}

// The record leaves the map first, then contacts are ended and the Bullet object is dropped. A
// collider that is not registered is ignored, so disabling and then destroying one is harmless.
void PhysicsWorld::RemoveCollider(Collider* collider) {
    auto it = impl_->colliders.find(collider);
    if (it == impl_->colliders.end()) return;
    std::unique_ptr<ColliderState> state = std::move(it->second);
    impl_->colliders.erase(it);
    impl_->EndPairsOf(collider);
    impl_->DropObject(*state);
    // The owner's compound still contains this shape, so the body has to be rebuilt without it.
    if (state->owner) {
        auto b = impl_->bodies.find(state->owner);
        if (b != impl_->bodies.end()) b->second->dirty = true;
    }
    state->collider = nullptr;
    collider->physicsState = nullptr;
    // Freeing the record now would free a shape that the owner's compound still points to.
    // StructurePass clears this list after detaching the dirty bodies.
    impl_->retired.push_back(std::move(state));
    impl_->structureDirty = true;
}

void PhysicsWorld::AddBody(Rigidbody* body) {
    if (!Enlist(impl_->bodies, body)) return;
    body->physicsState->body = body;
    impl_->structureDirty = true;
}

// Detach saves the velocities in the component, so a body that is disabled and enabled again
// carries on with them, unless it was kinematic.
void PhysicsWorld::RemoveBody(Rigidbody* body) {
    auto it = impl_->bodies.find(body);
    if (it == impl_->bodies.end()) return;
    impl_->Detach(*it->second);
    body->physicsState = nullptr;
    // Its colliders find their new place (scenery or a body above) at the next structure pass.
    impl_->bodies.erase(it);
    impl_->structureDirty = true;
}

// Covers components destroyed while still registered; for others the lookups find nothing and
// return.
void PhysicsWorld::OnObjectDestroyed(Object* object) {
    if (auto* c = dynamic_cast<Collider*>(object)) RemoveCollider(c);
    else if (auto* rb = dynamic_cast<Rigidbody*>(object)) RemoveBody(rb);
}

// ---------------------------------------------------------------------------------------------
// 2. Structure
// ---------------------------------------------------------------------------------------------
void PhysicsWorld::Impl::RebuildShape(ColliderState& c) {
    // The scale is built into the shape, which is why StructurePass makes it part of the key. No
    // body in the world may still use the old shape when this replaces it.
    c.shape = c.collider->CreateShape(c.collider->transform()->lossyScale(), c.shapeOffset);
    c.trigger = c.collider->isTrigger;
    c.built = true;
}

// Gives a collider without a body its own Bullet object. Its shape must be built already, since
// the pose depends on the shape offset.
void PhysicsWorld::Impl::BuildStatic(ColliderState& c) {
    DropObject(c);
    c.owner = nullptr;
    c.childIndex = -1;
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // A trigger still produces contact points, which GatherContacts needs, but the solver does not
    // push on it.
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    // The user data must be in place before AddObject, because PairFilter may read it during that
    // call.
    c.object->setUserPointer(&c);
    c.object->setUserIndex(kObjectCollider);
    c.object->setWorldTransform(ShapePose(c));
    Transform* t = c.collider->transform();
    // Stores the transform's pose, not the shape's, as that is what SyncPoses compares.
    c.lastPosition = t->position();
    c.lastRotation = t->rotation();
    AddObject(c.object.get());
}

// Rebuilds the Bullet body from the component and its colliders. Solid colliders become children
// of one compound shape, while triggers get objects of their own. The colliders' shapes must be up
// to date, and their order decides the child indices.
void PhysicsWorld::Impl::BuildBody(BodyState& b, const std::vector<ColliderState*>& attached) {
    Detach(b);
    Rigidbody* rb = b.body;
    Transform* t = rb->transform();
    Vector3 position = t->position();
    Quaternion rotation = t->rotation();
    btTransform bodyPose = Pose(position, rotation);
    // Maps world poses into the body's frame. Without rotation, a body at x = 10 and a collider at
    // x = 12 give a relative x of 2.
    btTransform toBody = bodyPose.inverse();

    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(attached.size()));
    // Bits of the layers found on the body and its colliders, used by ObjectPasses to reject whole
    // bodies early. Layers 0 and 3 give 1 | 8 = 9.
    b.layerUnion = 1u << (rb->gameObject()->layer & 31);
    for (ColliderState* c : attached) {
        c->owner = rb;
        c->relative = toBody * ShapePose(*c);
        b.layerUnion |= 1u << (c->layer & 31);
        // Contact response is a flag of the whole collision object, so a trigger cannot share the
        // compound with solid parts.
        if (c->trigger) {
            c->childIndex = -1;
            c->object = std::make_unique<btCollisionObject>();
            c->object->setCollisionShape(c->shape.get());
            c->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Keeps the trigger from falling asleep, so overlaps with it go on being reported.
            c->object->setActivationState(DISABLE_DEACTIVATION);
            c->object->setUserPointer(c);
            c->object->setUserIndex(kObjectCollider);
            c->object->setWorldTransform(bodyPose * c->relative);
            b.triggers.push_back(c);
        } else {
            c->object.reset();
            // Position in `parts` and child index in the compound must match: Resolve and
            // SyncPoses use one to find the other.
            c->childIndex = static_cast<int>(b.parts.size());
            b.compound->addChildShape(c->relative, c->shape.get());
            b.parts.push_back(c);
        }
    }

    // These copies are what CheckBodySettings compares with the component later. The kinematic
    // flag and layer are also read by PairFilter, so they must be set before AddRigid.
    b.mass = rb->mass;
    b.kinematic = rb->isKinematic;
    b.gravity = rb->useGravity;
    b.constraints = rb->constraints;
    b.drag = rb->drag;
    b.angularDrag = rb->angularDrag;
    b.layer = rb->gameObject()->layer;

    // Bullet takes mass 0 as immovable. That suits a kinematic body, but a dynamic one is held at
    // a tiny positive mass.
    float mass = b.kinematic ? 0.0f : std::max(rb->mass, 1e-7f);
    // Fallback for a body without solid parts, whose empty compound has no extent to work from:
    // mass 2 gives an inertia of 2 about each axis.
    btVector3 inertia(mass, mass, mass);
    if (!b.kinematic && !b.parts.empty()) b.compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), inertia);
    info.m_startWorldTransform = bodyPose;
    info.m_linearDamping = DampingFor(b.drag);
    info.m_angularDamping = DampingFor(b.angularDrag);
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(&b);
    b.rigid->setUserIndex(kObjectBody);
    // Keeps the world from overwriting the gravity set per body when this one is added or added
    // again.
    b.rigid->setFlags(b.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (b.kinematic) {
        b.rigid->setCollisionFlags(b.rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.rigid->setActivationState(DISABLE_DEACTIVATION);
    }
    AddRigid(b.rigid.get());
    UpdateGravity(b);
    ApplyConstraints(b);
    if (!b.kinematic) {
        // Restores what Detach saved, so changing a collider or the mass in mid-flight does not
        // stop the body.
        b.rigid->setLinearVelocity(ToBullet(rb->storedVelocity));
        b.rigid->setAngularVelocity(ToBullet(rb->storedAngularVelocity));
    }
    for (ColliderState* c : b.triggers) AddObject(c->object.get());
    // Recording the current pose keeps the next SyncPoses from taking it for a move made by the
    // game.
    b.lastPosition = position;
    b.lastRotation = rotation;
    b.dirty = false;
}

// Compares the component's fields with the copies from the last build. Mass and kinematic changes
// ask for a rebuild; the others are applied to the existing Bullet body.
void PhysicsWorld::Impl::CheckBodySettings(BodyState& b) {
    Rigidbody* rb = b.body;
    // A dirty body is about to be rebuilt from the current fields anyway, and it may have no
    // Bullet body yet for the code below to use.
    if (b.dirty) return;
    if (rb->isKinematic != b.kinematic || rb->mass != b.mass) {
        if (rb->isKinematic && !b.kinematic) {
            // Becoming kinematic stops the body; leaving it starts at rest.
            b.rigid->setLinearVelocity(btVector3(0, 0, 0));
            b.rigid->setAngularVelocity(btVector3(0, 0, 0));
        }
        if (!rb->isKinematic && b.kinematic) {
            // Detach skips kinematic bodies, so these zeros are what BuildBody restores.
            rb->storedVelocity = Vector3(0);
            rb->storedAngularVelocity = Vector3(0);
        }
        b.dirty = true;
        structureDirty = true;
        return;
    }
    if (rb->useGravity != b.gravity) {
        b.gravity = rb->useGravity;
        UpdateGravity(b);
        // A sleeping body would otherwise stay where it is after gravity was switched on.
        b.rigid->activate(true);
    }
    if (rb->constraints != b.constraints) {
        b.constraints = rb->constraints;
        ApplyConstraints(b);
    }
    if (rb->drag != b.drag || rb->angularDrag != b.angularDrag) {
        b.drag = rb->drag;
        b.angularDrag = rb->angularDrag;
        b.rigid->setDamping(DampingFor(b.drag), DampingFor(b.angularDrag));
    }
    if (rb->gameObject()->layer != b.layer) {
        b.layer = rb->gameObject()->layer;
        // Existing pairs were filtered by the old layer.
        Readd(b.rigid.get());
    }
}

// Brings the Bullet objects in line with the components. Changes are collected first; then dirty
// bodies are detached, shapes rebuilt, retired records freed and bodies and scenery built. That
// order keeps any body in the world from using a shape that is gone.
void PhysicsWorld::Impl::StructurePass() {
    if (Physics::settingsVersion() != settingsVersion) {
        // On the first pass nothing was filtered by older settings, so nothing needs adding again.
        bool first = settingsVersion == ~0ull;
        settingsVersion = Physics::settingsVersion();
        gravity = Physics::gravity();
        for (auto& [rb, b] : InIdOrder(bodies)) UpdateGravity(*b);
        if (!first) {
            // The layer matrix may have changed: let the broadphase filter every pair again.
            for (auto& [rb, b] : InIdOrder(bodies))
                if (b->rigid && b->rigid->isInWorld()) Readd(b->rigid.get());
            for (auto& [c, s] : InIdOrder(colliders))
                if (s->object) Readd(s->object.get());
        }
    }

    for (auto& [rb, b] : InIdOrder(bodies)) {
        // A newly registered body has no Bullet object. Marking it dirty gets it built and makes
        // CheckBodySettings return early.
        if (!b->rigid) b->dirty = true;
        CheckBodySettings(*b);
    }

    // Which body each collider rides on, and whether its shape needs rebuilding.
    std::vector<float> key;
    std::vector<ColliderState*> rebuilt;
    for (auto& [c, s] : InIdOrder(colliders)) {
        key.clear();
        c->ShapeKey(key);
        Vector3 scale = c->transform()->lossyScale();
        // Scale and trigger flag count as part of the shape: scaling an object from 1 to 2 changes
        // the last entries from 1, 1, 1, 0 to 2, 2, 2, 0 and causes a rebuild.
        key.insert(key.end(), {scale.x, scale.y, scale.z, c->isTrigger ? 1.0f : 0.0f});
        Rigidbody* owner = FindOwner(c);
        int layer = c->gameObject()->layer;
        bool shapeChanged = !s->built || key != s->key;
        // The last test lets scenery without a Bullet object go on, while a collider on a body is
        // covered by the body.
        if (!shapeChanged && owner == s->owner && layer == s->layer && (owner || s->object)) continue;
        if (shapeChanged) s->key = key;
        if (s->owner && s->owner != owner) {
            // The former owner may have been removed, so its pointer serves as a lookup key and is
            // not followed.
            auto old = bodies.find(s->owner);
            if (old != bodies.end()) old->second->dirty = true;
        }
        // The lookup cannot fail, since FindOwner returns registered bodies only.
        if (owner) bodies.at(owner)->dirty = true;
        if (!owner && s->object && !shapeChanged && s->owner == nullptr) {
            // Scenery that only changed layer: filter its pairs again.
            s->layer = layer;
            Readd(s->object.get());
            continue;
        }
        s->layer = layer;
        // The collider's own object refers to the old shape or place. It is made again by
        // BuildBody for a trigger on a body, or by BuildStatic for scenery.
        DropObject(*s);
        if (shapeChanged) {
            // A body still pointing at the old shape must be rebuilt before the shape goes.
            if (s->owner) {
                auto old = bodies.find(s->owner);
                if (old != bodies.end()) Detach(*old->second), old->second->dirty = true;
            }
            // Building waits until all dirty bodies are detached.
            rebuilt.push_back(s.get());
        }
        s->owner = owner;
        if (!owner) s->childIndex = -1;
    }

    // Detach dirty bodies before any shape they use is replaced or freed.
    std::unordered_map<Rigidbody*, std::vector<ColliderState*>> attached;
    bool anyDirtyBody = false;
    for (auto& [rb, b] : InIdOrder(bodies)) {
        if (b->dirty) {
            Detach(*b);
            anyDirtyBody = true;
        }
    }
    for (ColliderState* s : rebuilt) RebuildShape(*s);
    // Removing a collider marked its body dirty, so the bodies that used these shapes have just
    // been detached.
    retired.clear();
    if (anyDirtyBody) {
        for (auto& [c, s] : InIdOrder(colliders)) {
            auto owner = s->owner ? bodies.find(s->owner) : bodies.end();
            if (owner != bodies.end() && owner->second->dirty) attached[s->owner].push_back(s.get());
        }
        for (auto& [rb, b] : InIdOrder(bodies)) {
            if (!b->dirty) continue;
            // Indexing also creates an empty list, so a body without colliders is still built and
            // can move.
            auto& list = attached[rb];
            // Keep component order stable (the map is unordered).
            std::sort(list.begin(), list.end(), [](ColliderState* x, ColliderState* y) {
                return x->collider->GetInstanceID() < y->collider->GetInstanceID();
            });
            BuildBody(*b, list);
        }
    }
    // Catches new scenery, scenery whose shape changed and colliders that have just lost their
    // body.
    for (auto& [c, s] : InIdOrder(colliders))
        if (!s->owner && !s->object) BuildStatic(*s);
    structureDirty = false;
}

// Brings one body up to date without a full pass where possible. The pass runs when something is
// already known to be stale, or when the settings check finds that this body needs rebuilding.
void PhysicsWorld::Prepare(Rigidbody* body) {
    if (impl_->structureDirty || !body->physicsState || body->physicsState->dirty) {
        impl_->StructurePass();
        return;
    }
    impl_->CheckBodySettings(*body->physicsState);
    if (body->physicsState->dirty) impl_->StructurePass();
}

// ---------------------------------------------------------------------------------------------
// 3. Poses
// ---------------------------------------------------------------------------------------------
void PhysicsWorld::Impl::SyncPoses() {
    // Scenery first: objects whose transform did not change are skipped, and a moved one gets its
    // box refreshed by hand because Bullet does not do so for static objects.
    for (auto& [c, s] : InIdOrder(colliders)) {
        if (!s->object || s->owner) continue;
        Transform* t = c->transform();
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        if (p == s->lastPosition && q == s->lastRotation) continue;
        s->lastPosition = p;
        s->lastRotation = q;
        s->object->setWorldTransform(ShapePose(*s));
        world.updateSingleAabb(s->object.get());
    }
    for (auto& [rb, b] : InIdOrder(bodies)) {
        if (!b->rigid) continue;
        Transform* t = rb->transform();
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        btTransform bodyPose = b->rigid->getWorldTransform();
        // WriteBack stores the poses it wrote, so a difference here means that something else
        // moved the object.
        if (p != b->lastPosition || q != b->lastRotation) {
            // Moved by the game: a kinematic body sweeps there at the step, a dynamic one jumps.
            b->lastPosition = p;
            b->lastRotation = q;
            bodyPose = Pose(p, q);
            // For a kinematic body the interpolation transform keeps the old pose, and Bullet
            // derives the velocity from the two: 0.1 units in a 0.02 s step is 5 units per second.
            // That is how it pushes what it meets.
            b->rigid->setWorldTransform(bodyPose);
            if (!b->kinematic) {
                // A dynamic body gets both transforms, so nothing of the old pose remains, and it
                // is woken to react to its new surroundings.
                b->rigid->setInterpolationWorldTransform(bodyPose);
                b->rigid->activate(true);
            }
            world.updateSingleAabb(b->rigid.get());
        }
        // Colliders on child objects that moved relative to the body.
        btTransform toBody = bodyPose.inverse();
        bool partsMoved = false;
        for (ColliderState* s : b->parts) {
            // A collider on the body's own object shares its transform and cannot move relative to
            // it.
            if (s->collider->gameObject() == rb->gameObject()) continue;
            btTransform rel = toBody * ShapePose(*s);
            // The limit is a squared distance, so shifts up to 0.00001 units count as rounding and
            // do not touch the compound.
            if (rel.getOrigin().distance2(s->relative.getOrigin()) > 1e-10f ||
                !(rel.getRotation() == s->relative.getRotation())) {
                s->relative = rel;
                // Passing false puts off the compound's box, which is worked out once after the
                // loop.
                b->compound->updateChildTransform(s->childIndex, rel, false);
                partsMoved = true;
            }
        }
        if (partsMoved) {
            b->compound->recalculateLocalAabb();
            world.updateSingleAabb(b->rigid.get());
        }
        for (ColliderState* s : b->triggers) {
            // Triggers are outside the compound, so they are placed by hand from the body's pose,
            // whether or not the body moved.
            if (s->collider->gameObject() != rb->gameObject()) s->relative = toBody * ShapePose(*s);
            s->object->setWorldTransform(bodyPose * s->relative);
            world.updateSingleAabb(s->object.get());
        }
    }
}

// Copies simulated poses into the transforms after a step. Parents and triggers of sleeping bodies
// are left alone, as nothing moved them.
void PhysicsWorld::Impl::WriteBack() {
    for (auto& [rb, b] : InIdOrder(bodies)) {
        if (!b->rigid) continue;
        Transform* t = rb->transform();
        if (b->kinematic) {
            // Without a requested move the transform leads and the kinematic body follows it, so
            // there is nothing to write.
            if (!b->hasMovePosition && !b->hasMoveRotation) continue;
            t->SetPositionAndRotation(FromBullet(b->rigid->getWorldTransform().getOrigin()),
                                      FromBullet(b->rigid->getWorldTransform().getRotation()));
        } else {
            if (!b->rigid->isActive() && !b->hasMovePosition && !b->hasMoveRotation) continue;
            const btTransform& w = b->rigid->getWorldTransform();
            t->SetPositionAndRotation(FromBullet(w.getOrigin()), FromBullet(w.getRotation()));
        }
        // A request lasts for one step.
        b->hasMovePosition = b->hasMoveRotation = false;
        // Read back from the transform rather than taken from Bullet: passing through a parent can
        // round the values, and SyncPoses compares them exactly.
        b->lastPosition = t->position();
        b->lastRotation = t->rotation();
        for (ColliderState* s : b->triggers) {
            // The step did not carry the triggers along, so queries before the next sync would
            // meet them at the old place.
            s->object->setWorldTransform(b->rigid->getWorldTransform() * s->relative);
            world.updateSingleAabb(s->object.get());
        }
    }
}

void PhysicsWorld::Sync() {
    // Poses need the objects and shapes of the structure pass, and the extent needs the boxes that
    // the pose sync refreshes.
    impl_->StructurePass();
    impl_->SyncPoses();
    impl_->UpdateExtent();
}

void PhysicsWorld::SyncForQuery() {
    const TimeState& time = impl_->engine->time();
    // Outside a fixed step this is -1, so a query in a fixed step and one later in the same frame
    // each get a sync.
    double fixed = time.inFixedStep ? time.fixedTime : -1.0;
    // Several queries in one frame share a sync. A transform edited between them is not seen until
    // the next one, unless Sync is called or the structure is dirty.
    if (!impl_->structureDirty && impl_->queryFrame == time.frameCount && impl_->queryFixedTime == fixed) return;
    impl_->queryFrame = time.frameCount;
    impl_->queryFixedTime = fixed;
    Sync();
}

// ---------------------------------------------------------------------------------------------
// 4. Step and contacts
// ---------------------------------------------------------------------------------------------
void PhysicsWorld::OnFixedStep(float dt) {
    Sync();
    // Requested moves go in after Sync, which could otherwise overwrite them with the transform's
    // pose. A kinematic body keeps its old interpolation transform and so sweeps to the target.
    for (auto& [rb, b] : InIdOrder(impl_->bodies)) {
        if (!b->rigid || (!b->hasMovePosition && !b->hasMoveRotation)) continue;
        btTransform target = b->rigid->getWorldTransform();
        if (b->hasMovePosition) target.setOrigin(ToBullet(b->movePosition));
        if (b->hasMoveRotation) target.setRotation(ToBullet(b->moveRotation));
        b->rigid->setWorldTransform(target);
        if (!b->kinematic) {
            b->rigid->setInterpolationWorldTransform(target);
            b->rigid->activate(true);
        }
    }
    // With 0 substeps Bullet advances by exactly dt in one go, with no time carried over or
    // interpolated.
    impl_->world.stepSimulation(dt, 0);
    impl_->WriteBack();
    impl_->UpdateExtent();
    impl_->queryFrame = -1;  // poses moved: the next query syncs again
    impl_->GatherContacts();
}

// Handlers run here and not during the step, so they may freely change components without
// disturbing the contact loop.
void PhysicsWorld::OnAfterFixedUpdate(float) { impl_->Dispatch(); }

// Finds the engine collider behind a Bullet hit or contact. A collider object answers directly;
// for a body the part must be worked out from the indices Bullet supplies.
Collider* PhysicsWorld::Impl::Resolve(const btCollisionObject* o, int part, int index, const btVector3& point) const {
    if (o->getUserIndex() == kObjectCollider) return static_cast<ColliderState*>(o->getUserPointer())->collider;
    if (o->getUserIndex() != kObjectBody) return nullptr;
    auto* b = static_cast<BodyState*>(o->getUserPointer());
    if (b->parts.empty()) return nullptr;
    // For a plain child of a compound Bullet gives part -1 and the child index, which is also the
    // index into `parts`.
    if (part < 0 && index >= 0 && index < static_cast<int>(b->parts.size())) return b->parts[index]->collider;
    // A triangle of a mesh part: the mesh part nearest the point.
    Collider* best = b->parts.front()->collider;
    float bestDistance = INFINITY;
    for (ColliderState* s : b->parts) {
        if (!dynamic_cast<MeshCollider*>(s->collider)) continue;
        btVector3 lo, hi;
        s->shape->getAabb(o->getWorldTransform() * s->relative, lo, hi);
        float d = DistanceToBox(point, lo, hi);
        // A box that contains the point has distance 0 and wins; among equals the first part is
        // kept.
        if (d < bestDistance) bestDistance = d, best = s->collider;
    }
    return best;
}

// Turns Bullet's contact manifolds into pairs of colliders and compares them with those of the
// last step to queue enter, stay and exit reports.
void PhysicsWorld::Impl::GatherContacts() {
    std::map<std::pair<int, int>, Pair> now;
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        Pair* pair = nullptr;
        bool swapped = false;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Bullet also keeps points that are close but not touching; beyond 0.01 units they do
            // not count.
            if (pt.getDistance() > kContactDistance) continue;
            // The pair is made at the first point that counts, so a manifold of distant points
            // makes none. Later points of the manifold join the same pair, and other manifolds
            // between the same two colliders add to it.
            if (!pair) {
                Collider* c0 = Resolve(o0, pt.m_partId0, pt.m_index0, pt.getPositionWorldOnA());
                Collider* c1 = Resolve(o1, pt.m_partId1, pt.m_index1, pt.getPositionWorldOnB());
                if (!c0 || !c1 || c0 == c1) break;
                // Bullet's order of the two bodies is not fixed, so the smaller id goes first: 12
                // against 7 is stored under {7, 12} with `swapped` set. Otherwise one contact
                // could look like an exit and an enter.
                swapped = c1->GetInstanceID() < c0->GetInstanceID();
                if (swapped) std::swap(c0, c1);
                pair = &now[{c0->GetInstanceID(), c1->GetInstanceID()}];
                pair->a = c0;
                pair->b = c1;
                pair->trigger = c0->isTrigger || c1->isTrigger;
                auto velocity = [](const btCollisionObject* o) {
                    // Scenery and trigger objects are not rigid bodies and count as at rest. The
                    // velocities are those after the step.
                    const btRigidBody* r = btRigidBody::upcast(o);
                    return r ? FromBullet(r->getLinearVelocity()) : Vector3(0);
                };
                pair->velocityA = velocity(swapped ? o1 : o0);
                pair->velocityB = velocity(swapped ? o0 : o1);
            }
            // Bullet's normal points from body1 toward body0; store it pointing toward `a`.
            Vector3 normal = FromBullet(pt.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
            ContactPoint cp;
            cp.point = FromBullet(swapped ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            cp.normal = normal;
            cp.separation = pt.getDistance();
            cp.thisCollider = pair->a.get();
            cp.otherCollider = pair->b.get();
            pair->contacts.push_back(cp);
            // Sums the impulses along the normals; friction is not part of it.
            pair->impulse += normal * pt.getAppliedImpulse();
        }
    }
    // With {7, 12} and {7, 20} touching before and {7, 12} and {9, 30} now, this queues a stay for
    // {7, 12} and an enter for {9, 30}; the next loop queues an exit for {7, 20}.
    for (auto& [key, pair] : now) {
        reports.push_back({touching.count(key) ? ContactEvent::Stay : ContactEvent::Enter, pair});
    }
    for (auto& [key, pair] : touching) {
        // There are no fresh contacts for an exit, so it carries those of the last step in which
        // the two touched.
        if (!now.count(key)) reports.push_back({ContactEvent::Exit, pair});
    }
    touching = std::move(now);
}

// Queues exits for a collider that is leaving. Erasing the pairs keeps the next GatherContacts
// from reporting the same exits again.
void PhysicsWorld::Impl::EndPairsOf(const Collider* c) {
    for (auto it = touching.begin(); it != touching.end();) {
        if (it->second.a.get() == c || it->second.b.get() == c) {
            reports.push_back({ContactEvent::Exit, it->second});
            it = touching.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

// The behaviours a contact is reported to: those of the collider's object, and of its body's object
// for triggers (solid contacts go to the body's object, or the collider's own for scenery).
std::vector<Ref<Behaviour>> Receivers(Collider* self, bool trigger) {
    std::vector<GameObject*> objects;
    Rigidbody* rb = self->attachedRigidbody();
    if (trigger || !rb) objects.push_back(self->gameObject());
    // A collider on the body's own object would otherwise list that object twice and call its
    // trigger handlers twice.
    if (rb && (objects.empty() || rb->gameObject() != objects.front())) objects.push_back(rb->gameObject());
    // Collected up front as references, because a handler may destroy or add components while the
    // calls go on.
    std::vector<Ref<Behaviour>> out;
    for (GameObject* g : objects) {
        if (!g || !g->activeInHierarchy()) continue;
        for (const auto& comp : g->components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get())) out.emplace_back(b);
    }
    return out;
}

// Builds the receiver's view of a contact stored from the side of `a`. For `b` the normals,
// impulse and collider roles are reversed; the relative velocity comes in already worked out for
// the receiver.
Collision Describe(Collider* other, const std::vector<ContactPoint>& contacts, bool flip, Vector3 impulse,
                   Vector3 relativeVelocity) {
    Collision c;
    c.collider = other;
    c.rigidbody = other->attachedRigidbody();
    c.gameObject = other->gameObject();
    c.transform = c.rigidbody ? c.rigidbody->transform() : other->transform();
    c.impulse = flip ? -impulse : impulse;
    c.relativeVelocity = relativeVelocity;
    c.contacts = contacts;
    for (ContactPoint& p : c.contacts) {
        if (flip) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
    }
    return c;
}

}  // namespace

void PhysicsWorld::Impl::Dispatch() {
    // Reports can grow while handlers run (a handler that disables a collider ends its pairs).
    for (size_t i = 0; i < reports.size(); ++i) {
        // A copy, because a handler that adds a report may make the vector reallocate.
        Report r = reports[i];
        Collider* a = r.pair.a.get();
        Collider* b = r.pair.b.get();
        if (!a || !b) continue;
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? a : b;
            Collider* other = side == 0 ? b : a;
            // Tested again for the second side, since handlers of the first may have destroyed
            // either collider.
            if (!IsAlive(self) || !IsAlive(other)) break;
            auto receivers = Receivers(self, r.pair.trigger);
            if (r.pair.trigger) {
                for (const Ref<Behaviour>& h : receivers) {
                    // An earlier handler may have destroyed this behaviour or deactivated its
                    // object.
                    if (!h || !h->gameObject()->activeInHierarchy()) continue;
                    if (r.event == ContactEvent::Enter) h->OnTriggerEnter(other);
                    else if (r.event == ContactEvent::Stay) h->OnTriggerStay(other);
                    else h->OnTriggerExit(other);
                    if (!IsAlive(other)) break;
                }
            } else {
                // If a moves at 3 and b rests, a is told -3 and b is told 3.
                Vector3 relative = side == 0 ? r.pair.velocityB - r.pair.velocityA : r.pair.velocityA - r.pair.velocityB;
                Collision collision = Describe(other, r.pair.contacts, side == 1, r.pair.impulse, relative);
                for (const Ref<Behaviour>& h : receivers) {
                    if (!h || !h->gameObject()->activeInHierarchy()) continue;
                    if (r.event == ContactEvent::Enter) h->OnCollisionEnter(collision);
                    else if (r.event == ContactEvent::Stay) h->OnCollisionStay(collision);
                    else h->OnCollisionExit(collision);
                }
            }
        }
    }
    reports.clear();
}

// ---------------------------------------------------------------------------------------------
// 5. Queries
// ---------------------------------------------------------------------------------------------
namespace {

// Whether a query with `mask` may hit anything of this collision object.
bool ObjectPasses(const btCollisionObject* o, uint32_t mask, bool hitTriggers) {
    // A coarse test: one collider on a wanted layer lets the whole body through, and
    // ColliderPasses then judges the part that was hit.
    if (o->getUserIndex() == kObjectBody) return (static_cast<BodyState*>(o->getUserPointer())->layerUnion & mask) != 0;
    if (o->getUserIndex() != kObjectCollider) return false;
    auto* c = static_cast<ColliderState*>(o->getUserPointer());
    if (c->trigger && !hitTriggers) return false;
    return (mask >> (c->layer & 31)) & 1u;
}

bool ColliderPasses(const Collider* c, uint32_t mask, bool hitTriggers) {
    // Also rejects hits that Resolve could not match to a collider.
    if (!c || (c->isTrigger && !hitTriggers)) return false;
    return (mask >> (c->gameObject()->layer & 31)) & 1u;
}

}  // namespace

// A ray or sweep may not reach further than the far corner of everything in the world (keeps an
// unlimited ray's hit distances precise).
static float ClipLength(const btVector3& lo, const btVector3& hi, Vector3 origin, float maxDistance, float pad) {
    // Takes the largest distance from the origin to a corner of the world's box. For a box from
    // -10 to 10 and an origin in the middle that is about 17.3, so an infinite ray is cut to about
    // 18.3.
    float far = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the counter choose the low or high side on x, y and z.
        btVector3 p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z());
        far = std::max(far, p.distance(ToBullet(origin)));
    }
    // The pad leaves room for a sphere's radius and the extra unit is a margin; a shorter limit
    // from the caller still wins.
    return std::min(maxDistance, far + pad + 1.0f);
}

// With `all` set, collects one hit per collider there; otherwise keeps the closest and copies it
// to `nearest`. `all` should come in empty, as the result says whether it holds anything.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask, bool hitTriggers,
                           std::vector<RaycastHit>* all, RaycastHit* nearest) {
    float dirLength = glm::length(direction);
    // Written as negations so that NaN fails too. An infinite maxDistance passes and is cut down
    // by ClipLength.
    if (!(dirLength > 1e-6f) || !(maxDistance > 0)) return false;
    // Must come before ClipLength, which reads the extent that the sync refreshes.
    SyncForQuery();
    // With a unit direction, fraction times length is a distance in world units.
    Vector3 dir = direction / dirLength;
    float length = ClipLength(impl_->extentMin, impl_->extentMax, origin, maxDistance, 0);
    btVector3 from = ToBullet(origin), to = ToBullet(origin + dir * length);

    struct Callback final : btCollisionWorld::RayResultCallback {
        Impl* impl;
        uint32_t mask;
        bool triggers;
        float length;
        Vector3 origin, dir;
        std::vector<RaycastHit>* all;
        // Index in `all` of the hit stored for a collider, so that a mesh hit on several triangles
        // keeps its nearest one.
        std::unordered_map<Collider*, size_t> seen;
        RaycastHit best;
        bool found = false;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ObjectPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            // A fraction of 0.25 on a ray of length 40 puts the point 10 units from the origin.
            Vector3 point = origin + dir * (r.m_hitFraction * length);
            Collider* c = impl->Resolve(r.m_collisionObject, part, index, ToBullet(point));
            // Returning the unchanged fraction drops this hit without shortening the ray, so
            // colliders behind a filtered one can still be found.
            if (!ColliderPasses(c, mask, triggers)) return m_closestHitFraction;
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            RaycastHit hit{point, Vec3::Normalize(FromBullet(n)), r.m_hitFraction * length, c};
            if (all) {
                auto [it, added] = seen.emplace(c, all->size());
                if (added) all->push_back(hit);
                else if (hit.distance < (*all)[it->second].distance) (*all)[it->second] = hit;
                // The ray keeps its full length here too, or colliders behind the first would be
                // missed.
                return m_closestHitFraction;
            }
            if (!found || hit.distance < best.distance) {
                best = hit;
                found = true;
                // Shortens the ray so that Bullet can skip whatever lies further away.
                m_closestHitFraction = r.m_hitFraction;
                m_collisionObject = r.m_collisionObject;
            }
            return m_closestHitFraction;
        }
    } callback;
    callback.impl = impl_.get();
    callback.mask = mask;
    callback.triggers = hitTriggers;
    callback.length = length;
    callback.origin = origin;
    callback.dir = dir;
    callback.all = all;
    // Triangles met from behind do not count as hits.
    callback.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    impl_->world.rayTest(from, to, callback);
    if (all) return !all->empty();
    // On a miss the caller's hit is left as it was.
    if (callback.found && nearest) *nearest = callback.best;
    return callback.found;
}

// Works like Raycast with a swept sphere and keeps only the nearest hit. The distance is the
// travel of the centre, while the point lies on the surface that was touched.
bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, uint32_t mask,
                              bool hitTriggers, RaycastHit& hit) {
    float dirLength = glm::length(direction);
    // A radius of zero or less is refused as well, so this cannot stand in for a ray.
    if (!(dirLength > 1e-6f) || !(maxDistance > 0) || !(radius > 0)) return false;
    SyncForQuery();
    Vector3 dir = direction / dirLength;
    float length = ClipLength(impl_->extentMin, impl_->extentMax, origin, maxDistance, radius);
    btSphereShape sphere(radius);
    btTransform from = Pose(origin, Quat::identity()), to = Pose(origin + dir * length, Quat::identity());

    struct Callback final : btCollisionWorld::ConvexResultCallback {
        Impl* impl;
        uint32_t mask;
        bool triggers;
        float length;
        RaycastHit best;
        bool found = false;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ObjectPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            // Despite its name the hit point is used as a world position, both here and in the
            // result.
            Collider* c = impl->Resolve(r.m_hitCollisionObject, part, index, r.m_hitPointLocal);
            if (!ColliderPasses(c, mask, triggers)) return m_closestHitFraction;
            // Hits can arrive in any order, so one that is no nearer than the best is ignored.
            if (found && r.m_hitFraction * length >= best.distance) return m_closestHitFraction;
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            best = {FromBullet(r.m_hitPointLocal), Vec3::Normalize(FromBullet(n)), r.m_hitFraction * length, c};
            found = true;
            m_closestHitFraction = r.m_hitFraction;
            return m_closestHitFraction;
        }
    } callback;
    callback.impl = impl_.get();
    callback.mask = mask;
    callback.triggers = hitTriggers;
    callback.length = length;
    // The last argument is the penetration allowed before a touch counts, here none.
    impl_->world.convexSweepTest(&sphere, from, to, callback, 0.0f);
    if (callback.found) hit = callback.best;
    return callback.found;
}

}  // namespace engine
