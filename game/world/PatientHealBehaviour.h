// PatientHealBehaviour: a patient obstacle's healed animation, started when a physical effect cures it.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"

class PatientHealBehaviour : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> avatorAnimator;

    void Fields(engine::FieldVisitor& v) override {
        Behaviour::Fields(v);
        MARVASK_FIELD(v, avatorAnimator);
    }
    // Plays the healed animation (the animator's bool "isHeal"); the game never clears it.
    void GetHealling() {
        if (engine::Animator* animator = avatorAnimator.get()) animator->SetBool("isHeal", true);
    }
};
