// CharacterBehaviour: the component of every robot model in every scene: its parts by assembly
// stage, its body centre and its skill effects. Holds the model's settings; its behaviour comes with
// the character-model subsystem.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioAssets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/assembly/CharacterClonePool.h"
#include "game/assembly/CharacterPiece.h"

class FireProjectileEffect;

class CharacterBehaviour : public engine::Behaviour {
public:
    // One assembly stage: the parent of its parts and the camera's yaw and pitch for it.
    struct Step {
        engine::Ref<engine::GameObject> root;
        std::vector<engine::Ref<CharacterPiece>> pieces;
        float rotate = 0;
        float rotateX = 0;
        void Fields(engine::FieldVisitor& v) {
            MARVASK_FIELD(v, root);
            MARVASK_FIELD(v, pieces);
            MARVASK_FIELD(v, rotate);
            MARVASK_FIELD(v, rotateX);
        }
    };
    // Where and how one action number's effects appear, and its sound.
    struct SkillVFX {
        int id = 0;
        engine::Ref<engine::GameObject> parentObject;
        engine::Ref<engine::GameObject> subParentObject;
        bool isNeedSub = false;
        bool isLookAt = false;
        std::shared_ptr<engine::AudioClip> skillSfx;
        int sfxContinualCount = 1;
        float sfxWaitTime = 0;
        void Fields(engine::FieldVisitor& v) {
            MARVASK_FIELD(v, id);
            MARVASK_FIELD(v, parentObject);
            MARVASK_FIELD(v, subParentObject);
            MARVASK_FIELD(v, isNeedSub);
            MARVASK_FIELD(v, isLookAt);
            MARVASK_FIELD(v, skillSfx);
            MARVASK_FIELD(v, sfxContinualCount);
            MARVASK_FIELD(v, sfxWaitTime);
        }
    };

    static inline engine::Event<void(FireProjectileEffect*)> OnFireProjectileSkillChanged;

    engine::Ref<CharacterCloneItem> characterCloneItem;
    engine::Ref<engine::GameObject> animationObject;
    engine::Ref<engine::GameObject> centerBody;
    int charcterNumber = 0;
    std::vector<Step> steps;
    std::vector<SkillVFX> skillVFXs;
    std::vector<engine::Ref<engine::GameObject>> effects;

    void Fields(engine::FieldVisitor& v) override;
};
