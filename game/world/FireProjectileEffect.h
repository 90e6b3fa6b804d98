// FireProjectileEffect: the part of a projectile effect (next to its EffectItem) that the fire-fighting
// robots aim and launch: harmless when fired without an aimed obstacle, pushed off by a force, and
// ended when it meets scenery (a splash, then gone) or anything tagged "Respawn" (gone at once).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/EffectItem.h"

class FireProjectileEffect : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> endEffect;
    engine::Ref<engine::Rigidbody> rigid;
    bool isNotParticle = false;
    engine::Ref<EffectItem> effectItem;
    engine::Ref<engine::Collider> effectCollider;
    engine::Ref<engine::ParticleSystem> particle;

    void Fields(engine::FieldVisitor& v) override {
        Behaviour::Fields(v);
        MARVASK_FIELD(v, endEffect);
        MARVASK_FIELD(v, isNotParticle);
    }
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // A projectile fired while the robot aims at no obstacle hurts nothing.
    void CheckTrigger(bool isTriggerOn);
    void Fire(engine::Vector3 force, engine::ForceMode forceMode);
    void SetCollider(bool isActive);
    // Waits half a second, stops the particles, shows the splash at `position` and removes the projectile.
    engine::Coroutine IEndEffect(engine::Vector3 position);

private:
    bool isEnding_ = false;
};
