// EffectItem: creation step, placement and the fade-out routine of a skill effect.
#include "game/world/EffectItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Gathers an effect's particle systems and sound when it is created, places it relative to its
// parent, and later lets it fade before destroying it. The fade relies on the particle list that
// Awake fills.
void EffectItem::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, effectType);
    MARVASK_FIELD(v, particles);
}

void EffectItem::Awake() {
    // A system on the root is added alone, without its children; the fade-out stops it with the
    // children included.
    if (auto* root = GetComponent<engine::ParticleSystem>()) {
        particles.push_back(root);
    } else {
        particles.clear();
        for (auto* ps : GetComponentsInChildren<engine::ParticleSystem>(true)) particles.push_back(ps);
    }
    audioSource = GetComponent<engine::AudioSource>();
}

void EffectItem::Init(engine::Vector3 /*createPos*/, engine::Quaternion quaternion, float scale) {
    transform()->SetLocalPosition(engine::Vector3(0.0f, -0.005f, -0.005f));
    transform()->SetLocalScale(engine::Vector3(scale));
    transform()->SetLocalRotation(quaternion);
}

void EffectItem::DestroyProtocol(float time) { StartCoroutine(IDestrouProtocol(time)); }

engine::Coroutine EffectItem::IDestrouProtocol(float time) {
    // Without particles there is no fade to wait for, and particles.front() below needs a
    // non-empty list.
    if (particles.empty()) {
        engine::Object::Destroy(gameObject(), time);
        co_return;
    }
    co_await engine::WaitForSeconds(time);
    for (auto& ps : particles) {
        // Stops new particles only; those already in flight live out their time.
        if (ps) ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
    }
    engine::Ref<engine::ParticleSystem> first = particles.front();
    // Only the first system decides when the fade is over. A null reference also ends the wait, so
    // it cannot hang on a lost system.
    engine::WaitUntil stopped([first] { return first == nullptr || first->isStopped(); });
    co_await stopped;
    engine::Object::Destroy(gameObject(), 0.5f);
}
