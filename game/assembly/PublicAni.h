// Fires the finish animation of a group: every direct child but the first is shown and its
// animator gets the trigger "IsFinish".
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"

class PublicAni : public engine::Behaviour {
public:
    // The animators of the direct children in child order (an entry is empty for a child without one).
    std::vector<engine::Ref<engine::Animator>> childAni;

    void SetTrigger();

    static void Methods(engine::MethodTable& t);

protected:
    void Start() override;
};
