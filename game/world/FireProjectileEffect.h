// FireProjectileEffect: the part of a projectile effect (next to its EffectItem) that the fire-fighting
// robots aim and launch. Holds the projectile's settings; its flight and hit come with the special
// obstacle behaviours.
#pragma once

#include "engine/core/Behaviour.h"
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
    void OnEnable() override {
        rigid = GetComponent<engine::Rigidbody>();
        effectItem = GetComponent<EffectItem>();
        effectCollider = GetComponent<engine::Collider>();
        particle = GetComponent<engine::ParticleSystem>();
    }
};
