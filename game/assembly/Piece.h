// Piece: the animated piece view of older assembly content: "IsPut" and "IsFinish" triggers, the
// opacity and brightening pulse of its meshes, and a little settle-in scale animation.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/assembly/Mats.h"

class Piece : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<Mats>> mats;
    std::string idx;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);
    void Start() override;

    // Keeps the idx text of entry `i` of the old piece list.
    void Init(int i);
    void SetTrigger();
    void SetFinish();
    void SetOpacity(float opacity);
    void SetColor();
    void OrignalColor();
    void AniFinish();
    engine::Coroutine IAniFinish();
};
