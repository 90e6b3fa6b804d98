// Relays a UI control to an animator trigger (MovePad("Show") sets the trigger "Show").
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"

class SetUIAnimator : public engine::Behaviour {
public:
    engine::Ref<engine::Behaviour> playCameraController;  // carried for content, not used
    engine::Ref<engine::Animator> animator;

    void Fields(engine::FieldVisitor& v) override {
        Behaviour::Fields(v);
        MARVASK_FIELD(v, playCameraController);
        MARVASK_FIELD(v, animator);
    }
    static void Methods(engine::MethodTable& t) { t.Add("MovePad", &SetUIAnimator::MovePad); }

    void MovePad(const std::string& triggerName) {
        if (animator != nullptr) animator->SetTrigger(triggerName);
    }
};
