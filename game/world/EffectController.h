// EffectController: the persistent manager of pooled skill effects: one pool per effect template for
// main and secondary effects, hand-out, return, and emptying of the pool maps at scene switches.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/data/DataRecords.h"
#include "game/foundation/Singleton.h"
#include "game/world/EffectPool.h"

class EffectController : public Pellix::Util::PersistentSingleton<EffectController> {
public:
    // Filled by the play mode: the played robot's isTriggerOn, the effect template for a skill
    // effect key, and the world point under the pointer.
    static inline std::function<bool()> isTriggerOn;
    static inline std::function<engine::GameObject*(const std::string& key)> effectTemplate;
    static inline std::function<engine::Vector2()> pointerWorldPoint;

    std::vector<engine::Ref<EffectItem>> currentEffect;
    engine::Ref<EffectItem> currentSubEffect;
    engine::Ref<engine::GameObject> effectPoolPrefab;
    engine::Ref<engine::GameObject> effectPoolSubPrefab;
    std::map<const engine::GameObject*, engine::Ref<EffectPool>> effectPools;
    std::map<const engine::GameObject*, engine::Ref<EffectPool>> subeffectPools;

    void Fields(engine::FieldVisitor& v) override;

    // Forgets every pool (the pools belong to the scene being left).
    void Reset();

    EffectItem* CreateSkillEffect(const CharacterSkillData& skill, engine::Transform* parent,
                                  engine::Quaternion quaternion, float scale);
    EffectItem* CreateSkillEffectInWorld(const CharacterSkillData& skill, engine::Transform* position,
                                         engine::Quaternion quaternion, float scale);
    EffectItem* SubCreateSkillEffect(const CharacterSkillData& skill, engine::Transform* parent,
                                     engine::Quaternion quaternion, float scale);

    EffectItem* SkillEffectSpawn(engine::GameObject* effectTemplate_, engine::Vector2 position,
                                 engine::Transform* parent, engine::Quaternion quaternion, float scale);
    EffectItem* SkillEffectWorldSpawn(engine::GameObject* effectTemplate_, engine::Vector2 position,
                                      engine::Transform* parent, engine::Quaternion quaternion, float scale);
    EffectItem* SubSkillEffectSpawn(engine::GameObject* effectTemplate_, engine::Vector2 position,
                                    engine::Transform* parent, engine::Quaternion quaternion, float scale);

    void EndEffect(const CharacterSkillData& skill);
    void EndSubEffect(const CharacterSkillData& skill);

private:
    // The template's pool from `pools`, or a new one cloned from `poolPrefab`.
    EffectPool* PoolFor(std::map<const engine::GameObject*, engine::Ref<EffectPool>>& pools,
                        engine::GameObject* poolPrefab, engine::GameObject* effectTemplate_,
                        engine::Transform* parent, bool inWorld);
    EffectItem* SpawnMain(engine::GameObject* effectTemplate_, engine::Vector2 position, engine::Transform* parent,
                          engine::Quaternion quaternion, float scale, bool world);
    static EffectItem* PopItem(EffectPool* pool, engine::Vector2 position);
};

// Registers the effect components and makes scene changes reset the effect pools.
void RegisterEffectComponents();
