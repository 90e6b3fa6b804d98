// FireProjectileEffect: the projectile's harmless switch, launch, contact and splash.
#include "game/world/FireProjectileEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "game/world/WorldEffects.h"

namespace {
// Runs a projectile from launch to end. OnEnable caches the sibling components, which the aiming,
// launching and collider calls then use, each doing nothing if its component is absent. Contact
// with scenery destroys a non-particle projectile at once and sends others through the delayed
// splash.
constexpr float kSplashTime = 2.0f;
}  // namespace

void FireProjectileEffect::OnEnable() {
    rigid = GetComponent<engine::Rigidbody>();
    effectItem = GetComponent<EffectItem>();
    effectCollider = GetComponent<engine::Collider>();
    particle = GetComponent<engine::ParticleSystem>();
}

void FireProjectileEffect::CheckTrigger(bool isTriggerOn) {
    // Works one way: false removes the damage type, while true leaves the type as it is and does
    // not restore it.
    if (!isTriggerOn && effectItem) effectItem->effectType = EffectType::notForAttack;
}

void FireProjectileEffect::Fire(engine::Vector3 force, engine::ForceMode forceMode) {
    if (engine::Rigidbody* body = rigid.get()) body->AddForce(force, forceMode);
}

void FireProjectileEffect::SetCollider(bool isActive) {
    if (engine::Collider* c = effectCollider.get()) c->SetEnabled(isActive);
}

void FireProjectileEffect::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* hit = other->gameObject();
    static const uint32_t scenery = engine::LayerMask::GetMask({"EnvironmentObstacle", "Environment", "Stage"});
    // The mask holds one bit per layer: for an object on layer 9, bit 9 is shifted down and
    // tested. The `& 31` keeps the shift within the mask's 32 bits.
    if ((scenery >> (hit->layer & 31)) & 1u) {
        if (isNotParticle) {
            engine::Object::Destroy(gameObject());
        } else if (!isEnding_) {
            // One splash however many pieces of scenery the projectile touches on its way out.
            isEnding_ = true;
            // The position is taken at contact, so the splash appears there even if the projectile
            // moves during the wait.
            StartCoroutine(IEndEffect(transform()->position()));
        }
    }
    if (hit->CompareTag("Respawn")) engine::Object::Destroy(gameObject());
}

engine::Coroutine FireProjectileEffect::IEndEffect(engine::Vector3 position) {
    co_await engine::WaitForSeconds(0.5f);
    if (engine::ParticleSystem* ps = particle.get()) ps->Stop();
    if (engine::GameObject* splash = endEffect.get()) ShowTimedEffect(splash, position, splash->transform()->localScale().x, kSplashTime);
    engine::Object::Destroy(gameObject());
}
