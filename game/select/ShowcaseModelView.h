// ShowcaseModelView: what the hub's two model views share: the links they take from their own
// model, and standing the model on its showcase (placed by the position row, gravity and collider
// off, the hub's animator controller).
#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/DataRecords.h"
#include "game/playmode/CharacterBehaviour.h"

class ShowcaseModelView : public engine::Behaviour {
public:
    engine::Ref<CharacterBehaviour> characterBehaviour;
    // The controller the hub plays (the robot's idle and walk).
    engine::AnimatorControllerHandle runtimeAnimatorController;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Collider> characterCollider;
    engine::Ref<engine::Animator> animator;

    const CharacterData& GetCharacterData() const { return characterData; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    // Takes its own body and collider, and `found` as its animator.
    void TakeLinks(engine::Animator* found);
    // Stores the row and stands the model still on its showcase, placed by `pos`.
    void Stand(CharacterData row, const SelectScenePositionData& pos);

private:
    CharacterData characterData;
};
