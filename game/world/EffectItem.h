// EffectItem: the component on the root of every skill effect object: the kind of blow it deals,
// its particle systems and sound, its placement, and its fade-out and removal.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "engine/particles/ParticleSystem.h"
#include "game/foundation/GamePool.h"

class EffectObject;

// What an effect does to the obstacle it reaches (stored as int).
enum class EffectType { notForAttack = 0, fire = 1, physically = 2 };

class EffectItem : public Pellix::Util::GamePoolItem<EffectObject> {
public:
    EffectType effectType = EffectType::notForAttack;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;

    void Fields(engine::FieldVisitor& v) override;
    // Creation step: collects the particle systems and the root's sound source.
    void Awake() override;

    // Sits at the parent's origin (nudged down and back) with the given rotation and uniform scale.
    void Init(engine::Vector3 createPos, engine::Quaternion quaternion, float scale);
    // Fades the effect out and removes it `time` seconds from now.
    void DestroyProtocol(float time);
    engine::Coroutine IDestrouProtocol(float time);
};
