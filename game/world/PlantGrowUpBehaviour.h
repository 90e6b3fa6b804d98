// PlantGrowUpBehaviour: a seed's plant (the root's first child), hidden until it grows: it rises by a
// fixed step each frame, then waves.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class PlantGrowUpBehaviour : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    float growUpHeight = 2.0f;
    // Rise per frame, not per second.
    float growUpSpeed = 0.05f;
    bool isHide = true;
    engine::Ref<engine::GameObject> baseObject;
    float preHeight = 0;

    void Fields(engine::FieldVisitor& v) override;
    // Creation step: takes the plant and hides it when `isHide` is set.
    void Awake() override;

    void GrowUp();
    engine::Coroutine IGrowUp();
};
