// SelectCharacterConverter: the hub's view of a robot model (a component of every play model). It
// stands the model on its showcase, still and deaf to input, drawn on the parts' UI layer without
// shadows; locked robots keep their animator off and stand frozen.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/DataRecords.h"
#include "game/playmode/CharacterBehaviour.h"

class SelectCharacterConverter : public engine::Behaviour {
public:
    engine::Ref<CharacterBehaviour> characterBehaviour;
    // The controller the hub plays (the robot's idle and walk).
    engine::AnimatorControllerHandle runtimeAnimatorController;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Collider> characterCollider;
    engine::Ref<engine::Animator> animator;

    const CharacterData& GetCharacterData() const { return characterData; }

    void Fields(engine::FieldVisitor& v) override;
    // Takes its own body and collider and the first animator on itself or below.
    void Awake() override;

    // Placement from the position row (scale, local position, Euler rotation), then the set-up.
    void Init(CharacterData row, SelectScenePositionData pos);
    // The animator runs exactly for owned robots.
    void SetAnimator(bool isHave);
    // Switches off the play components: the robot's behaviour and its input.
    void SetComponent();
    void GetMats();
    void SetLayer();

private:
    CharacterData characterData;
};
