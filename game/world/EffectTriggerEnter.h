// EffectTriggerEnter: an effect that damages the trees it touches; a tree with more than ten damage
// falls and grows back five seconds later.
#pragma once

#include "engine/core/Behaviour.h"

class EffectTriggerEnter : public engine::Behaviour {
public:
    float damage = 1;

    void Fields(engine::FieldVisitor& v) override {
        Behaviour::Fields(v);
        MARVASK_FIELD(v, damage);
    }
    void OnTriggerEnter(engine::Collider* other) override;
};
