// Physics queries and settings: forwards to the running PhysicsWorld; settings are shared.
#include "engine/physics/Physics.h"

#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <array>

namespace engine {

namespace {
// Turns the static Physics calls into calls on the current world and holds the settings those
// worlds read. A query resolves its trigger option first, and with no world running it reports no
// hit or an empty list. Settings live in one shared object that needs no world, so they can be set
// before one exists. Setters bump a version, which a world compares in its structure pass to pick
// up the change.
struct Settings {
    Vector3 gravity{0, -9.81f, 0};
    // Bit b of row a is set while layers a and b collide, and the matrix is kept symmetric.
    std::array<uint32_t, 32> collides;
    // Worlds start from a different value (all bits set), so their first pass reads the settings.
    uint64_t version = 1;
    Settings() { collides.fill(0xffffffffu); }
};
// Built at the first call, so other static initialisers may use it too.
Settings& S() {
    static Settings settings;
    return settings;
}
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}
}  // namespace

bool Physics::queriesHitTriggers = true;

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const {
    // A hit on a child collider gives the body's transform, not the child's.
    if (Rigidbody* rb = rigidbody()) return rb->transform();
    return collider ? collider->transform() : nullptr;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), nullptr, &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), &hits, nullptr);
    return hits;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->SphereCast(origin, radius, direction, maxDistance, layerMask, HitTriggers(triggers), hit);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Sync();
}

Vector3 Physics::gravity() { return S().gravity; }
void Physics::SetGravity(Vector3 value) {
    S().gravity = value;
    // Without the bump, running worlds would keep the old gravity.
    ++S().version;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Also keeps the row index and the shift below within 32.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    // Ignoring layers 3 and 5 clears bit 5 of row 3, then bit 3 of row 5.
    auto set = [&](int a, int b) {
        if (ignore) S().collides[a] &= ~(1u << b);
        else S().collides[a] |= 1u << b;
    };
    set(layer1, layer2);
    set(layer2, layer1);
    ++S().version;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // An invalid layer reads as not ignored, yet its mask below is 0.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !((S().collides[layer1] >> layer2) & 1u);
}

uint32_t Physics::GetLayerCollisionMask(int layer) { return layer >= 0 && layer < 32 ? S().collides[layer] : 0; }

uint64_t Physics::settingsVersion() { return S().version; }

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<CapsuleCollider>();
    ComponentRegistry::Register<MeshCollider>();
}

}  // namespace engine
