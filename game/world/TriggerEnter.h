// TriggerEnter: a tree detector: remembers the last object tagged "Tree" that touched it, and forgets it
// when switched off.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

class TriggerEnter : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> triggerObject;
    bool isTrigger = false;

    void OnTriggerEnter(engine::Collider* other) override {
        engine::GameObject* hit = other ? other->gameObject() : nullptr;
        if (!hit || !hit->CompareTag("Tree")) return;
        triggerObject = hit;
        isTrigger = true;
    }
    void OnDisable() override {
        triggerObject = nullptr;
        isTrigger = false;
    }
};
