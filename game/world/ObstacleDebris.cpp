// ObstacleDebris: one piece's crack, drop, burst, charring and shrinking.
#include "game/world/ObstacleDebris.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace {
// Handles the later life of one body piece. Awake gathers the piece's renderer, materials,
// collider and body. SetCrack leaves the piece in place, while DropPart and SetGravity hand it
// over to physics. SetBurn and DebrisScaleDown start timed coroutines that step by `smoothness`
// seconds, and the shrinking one ends by destroying the piece's object.
const engine::Color kCharred{0.2f, 0.2f, 0.2f, 1.0f};
constexpr float kExplosionForce = 15.0f;
constexpr float kExplosionRadius = 5.0f;
}  // namespace

void ObstacleDebris::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, duration);
    MARVASK_FIELD(v, smoothness);
}

// SetDropCounts passes this string to Invoke, so the two must be renamed together.
void ObstacleDebris::Methods(engine::MethodTable& t) { t.Add("DebrisScaleDown", &ObstacleDebris::DebrisScaleDown); }

void ObstacleDebris::Awake() {
    meshRenderer = GetComponent<engine::MeshRenderer>();
    materials = meshRenderer ? meshRenderer->sharedMaterials : std::vector<std::shared_ptr<engine::Material>>{};
    meshCollider = GetComponent<engine::MeshCollider>();
    debrisRigidbody = GetComponent<engine::Rigidbody>();
    // A mesh collider without triangles of its own takes the drawn mesh.
    if (engine::MeshCollider* collider = meshCollider.get(); collider && collider->triangleCount() == 0)
        if (auto* filter = GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh)
            collider->SetTriangles(filter->sharedMesh->vertices, filter->sharedMesh->indices);
}

// Sets the scale instead of multiplying it, so a repeated call shrinks the piece no further.
void ObstacleDebris::SetCrack() { transform()->SetLocalScale(engine::Vector3(0.95f)); }

void ObstacleDebris::DropPart() {
    transform()->SetParent(nullptr, true);
    if (engine::Rigidbody* body = debrisRigidbody.get()) {
        body->useGravity = true;
        body->isKinematic = false;
        // A body that has been lying still may be asleep and would otherwise hang in the air.
        body->WakeUp();
    }
}

void ObstacleDebris::SetGravity(ObstacleType obstacleType, engine::Transform* center) {
    engine::Rigidbody* body = debrisRigidbody.get();
    if (!body) return;
    body->useGravity = true;
    // Must come before the push, because a kinematic body ignores forces.
    body->isKinematic = false;
    engine::Vector3 from = center ? center->position() : transform()->position();
    body->AddExplosionForce(kExplosionForce, from, kExplosionRadius, 0.0f, engine::ForceMode::VelocityChange);
    // Cloud pieces keep the speed of the push but do not fall.
    if (obstacleType == ObstacleType::cloud) body->useGravity = false;
}

void ObstacleDebris::DebrisScaleDown() { StartCoroutine(IDebrisScaleDown()); }

void ObstacleDebris::SetBurn() { StartCoroutine(ISetBurn()); }

engine::Coroutine ObstacleDebris::IDebrisScaleDown() {
    float progress = 0;
    while (true) {
        if (progress >= 1) {
            engine::Object::Destroy(gameObject());
            co_return;
        }
        if (transform()->localScale().x <= 0.01f) engine::Object::Destroy(gameObject());
        // The collider goes on the first pass and the reference is cleared, so later passes skip
        // this step.
        if (meshCollider) {
            engine::Object::Destroy(meshCollider.get());
            meshCollider = nullptr;
        }
        engine::Transform* drawn = meshRenderer ? meshRenderer->transform() : transform();
        // The blend starts from the already reduced scale, so the shrinking compounds. With the
        // defaults `progress` grows by 0.02 / 5 = 0.004 a pass, and a piece of scale 1 drops below
        // 0.01 after about 46 passes, long before `progress` reaches 1.
        drawn->SetLocalScale(glm::mix(drawn->localScale(), engine::Vector3(0.0f), std::min(progress, 1.0f)));
        progress += smoothness / duration;
        co_await engine::WaitForSeconds(smoothness);
    }
}

engine::Coroutine ObstacleDebris::ISetBurn() {
    float progress = 0;
    while (progress < 1) {
        for (const auto& material : materials)
            if (material) material->SetColor(glm::mix(material->color(), kCharred, std::min(progress, 1.0f)));
        // `smoothness` must be above zero, or `progress` would stay at 0 and the loop would not
        // end.
        progress += smoothness / duration;
        co_await engine::WaitForSeconds(smoothness);
    }
}
