// CharacterBehaviour: the component of every robot model in every scene: its parts by assembly
// stage, its display shader, its body centre, and in play mode the timed effects of a skill.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioAssets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/assembly/CharacterClonePool.h"
#include "game/assembly/CharacterPiece.h"
#include "game/data/DataRecords.h"
#include "game/world/EffectItem.h"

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

    // Set-up after the model is made: stage parts, display shader without shadows, action numbers.
    void Init();
    // The active parts under `root`.
    std::vector<engine::Ref<CharacterPiece>> GetChildren(engine::GameObject* root) const;
    void SetDiffuseShader();
    void ShadowOff();
    // Returns a pooled clone of the model to its pool.
    void Hide();

    // Shows a skill (stopping the sequence, sounds and pending hit of an earlier one); `time` is the
    // clip length of the action's animation.
    void ShowSkillEffect(CharacterSkillData characterSkillData, engine::GameObject* obstacle, float time);
    engine::Coroutine IIShowSkillEffect(CharacterSkillData skill, engine::Ref<engine::GameObject> obstacle,
                                        float time);
    void SetTransformInChild(engine::GameObject* effect, engine::Vector3 checkPos,
                             engine::Quaternion effectRotation, engine::Vector3 effectSize);
    void SetTransformByWorld(engine::GameObject* effect, engine::Vector3 checkPos, engine::Vector3 effectSize);
    engine::Coroutine CheckSfx(SkillVFX skillVFX);
    void AutoDestructionSequence(float waitBreakMoment, engine::GameObject* obstacle, EffectType effectType);
    engine::Coroutine IAutoDestructionSequence(float waitBreakMoment, engine::Ref<engine::GameObject> obstacle,
                                               EffectType effectType);
    // Destroys every effect this model made (already destroyed ones are skipped).
    void DestroyEffect();

private:
    // A clone of the effect template named `key` under `parent` (or at the world root), or nullptr.
    engine::GameObject* CloneEffect(const std::string& key, engine::Transform* parent);
    // Places, lists and sets to fade one clone; returns its kind.
    EffectType PlaceEffect(engine::GameObject* clone, bool inChild, engine::Vector3 p, engine::Quaternion r,
                           engine::Vector3 s, float fadeAfter);
};
