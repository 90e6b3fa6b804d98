// Switches objects off at creation, so a scene can keep panels active while it is authored.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class UICanvasAwakeDisableBehaviour : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> objectsToDisable;

    void Fields(engine::FieldVisitor& v) override {
        Behaviour::Fields(v);
        MARVASK_FIELD(v, objectsToDisable);
    }
    void Awake() override {
        for (const auto& object : objectsToDisable)
            if (object != nullptr) object->SetActive(false);
    }
};
