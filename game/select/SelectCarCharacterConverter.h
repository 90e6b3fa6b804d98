// SelectCarCharacterConverter: the showcase view of a car model. Placed like the robot view, but
// its animator is the one on its own object, its play components stay as they are and it has no
// animator switch.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/DataRecords.h"
#include "game/playmode/CharacterBehaviour.h"

class SelectCarCharacterConverter : public engine::Behaviour {
public:
    engine::Ref<CharacterBehaviour> characterBehaviour;
    engine::AnimatorControllerHandle runtimeAnimatorController;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Collider> characterCollider;
    engine::Ref<engine::Animator> animator;

    const CharacterData& GetCharacterData() const { return characterData; }

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Init(CharacterData row, SelectScenePositionData pos);

private:
    CharacterData characterData;
};
