// EffectController: pools per effect template, hand-out and return of main and secondary effects.
#include "game/world/EffectController.h"

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/flow/SceneChangeManager.h"
#include "game/world/EffectLookCamera.h"
#include "game/world/FireProjectileEffect.h"

// Hands out pooled skill effects. A Create call turns the skill's effect key into a template and
// takes the pointer's world point; the Spawn call behind it finds or builds the template's pool,
// pops an item, places it through Init and remembers it for the matching End call. Main and
// secondary effects keep separate pool maps, both keyed by the template's address. A missing
// template, pool or item ends the chain with a null result, which callers must expect.
void EffectController::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, effectPoolPrefab);
    MARVASK_FIELD(v, effectPoolSubPrefab);
}

// Only the maps are emptied: the pool objects are not destroyed here, and currentEffect and
// currentSubEffect keep their entries.
void EffectController::Reset() {
    effectPools.clear();
    subeffectPools.clear();
}

EffectPool* EffectController::PoolFor(std::map<const engine::GameObject*, engine::Ref<EffectPool>>& pools,
                                      engine::GameObject* poolPrefab, engine::GameObject* effectTemplate_,
                                      engine::Transform* parent, bool inWorld) {
    auto it = pools.find(effectTemplate_);
    // An entry whose pool reference has become null counts as missing; a new pool is built below
    // and replaces it under the same key.
    if (it != pools.end() && it->second) {
        // A world pool is not a child of `parent` and does not follow it, so each request moves it
        // to where the parent is now. A parented pool needs no such step.
        if (inWorld && parent) it->second->transform()->SetPosition(parent->position());
        return it->second.get();
    }
    if (!poolPrefab) {
        engine::Debug::LogError("EffectController: no pool template for \"" + effectTemplate_->name + "\"");
        return nullptr;
    }
    engine::GameObject* clone = nullptr;
    if (inWorld) {
        clone = engine::Instantiate(poolPrefab, nullptr);
        if (clone && parent) clone->transform()->SetPosition(parent->position());
        if (clone) clone->transform()->SetRotation(engine::Quaternion(1, 0, 0, 0));
    } else {
        clone = engine::Instantiate(poolPrefab, parent);
    }
    EffectPool* pool = clone ? clone->GetComponent<EffectPool>() : nullptr;
    if (!pool) {
        engine::Debug::LogError("EffectController: the pool template has no EffectPool");
        return nullptr;
    }
    clone->name = effectTemplate_->name;
    // The pool must know its template before PopItem first asks it for an object.
    pool->poolTemplate = effectTemplate_;
    // The pool is stored only after its EffectPool was found, so a failed attempt leaves no entry
    // and the next request tries again.
    pools[effectTemplate_] = pool;
    return pool;
}

EffectItem* EffectController::PopItem(EffectPool* pool, engine::Vector2 position) {
    // PoolFor has already logged why there is no pool, so this case returns without a second
    // message.
    if (!pool) return nullptr;
    EffectObject* obj = pool->Pop(position);
    EffectItem* item = obj ? obj->effectItem() : nullptr;
    if (!item) engine::Debug::LogError("EffectController: an effect template has no EffectItem");
    return item;
}

// A main effect from its own (world-placed or parented) pool, its collider following the trigger rule.
EffectItem* EffectController::SpawnMain(engine::GameObject* effectTemplate_, engine::Vector2 position,
                                        engine::Transform* parent, engine::Quaternion quaternion, float scale,
                                        bool world) {
    if (!effectTemplate_) return nullptr;
    // `world` only decides how the pool is placed. Both kinds share effectPools, so a template
    // first spawned under a parent keeps that parented pool for later world requests as well.
    EffectItem* item = PopItem(PoolFor(effectPools, effectPoolPrefab, effectTemplate_, parent, world), position);
    if (!item) return nullptr;
    currentEffect.push_back(item);
    // EffectItem::Init ignores its first argument; the item's place comes from a fixed local
    // offset, and only rotation and scale are used from here.
    item->Init(parent ? parent->position() : engine::Vector3(0.0f), quaternion, scale);
    if (auto* collider = item->GetComponent<engine::Collider>()) {
        // The collider is set on every hand-out, because a pooled item may still carry the state
        // of its last use. With no isTriggerOn hook filled in, it is switched off.
        collider->SetEnabled(isTriggerOn && isTriggerOn());
    }
    return item;
}

EffectItem* EffectController::SkillEffectSpawn(engine::GameObject* effectTemplate_, engine::Vector2 position,
                                               engine::Transform* parent, engine::Quaternion quaternion,
                                               float scale) {
    return SpawnMain(effectTemplate_, position, parent, quaternion, scale, false);
}

EffectItem* EffectController::SkillEffectWorldSpawn(engine::GameObject* effectTemplate_, engine::Vector2 position,
                                                    engine::Transform* parent, engine::Quaternion quaternion,
                                                    float scale) {
    return SpawnMain(effectTemplate_, position, parent, quaternion, scale, true);
}

// Differs from SpawnMain in three ways: it uses the secondary map and pool template, leaves the
// item's collider as it is, and remembers just the latest item instead of adding to a list.
EffectItem* EffectController::SubSkillEffectSpawn(engine::GameObject* effectTemplate_, engine::Vector2 position,
                                                  engine::Transform* parent, engine::Quaternion quaternion,
                                                  float scale) {
    if (!effectTemplate_) return nullptr;
    EffectItem* item =
        PopItem(PoolFor(subeffectPools, effectPoolSubPrefab, effectTemplate_, parent, false), position);
    if (!item) return nullptr;
    currentSubEffect = item;
    item->Init(parent ? parent->position() : engine::Vector3(0.0f), quaternion, scale);
    return item;
}

namespace {
// Returns null, with an error logged, both when the effectTemplate hook is empty and when it knows
// no such key. The Spawn methods accept that null and return null in turn.
engine::GameObject* TemplateFor(const CharacterSkillData& skill) {
    engine::GameObject* t = EffectController::effectTemplate ? EffectController::effectTemplate(skill.skillEffect)
                                                             : nullptr;
    if (!t) engine::Debug::LogError("EffectController: no effect template \"" + skill.skillEffect + "\"");
    return t;
}
// Without a pointer hook the effect is requested at the world origin.
engine::Vector2 PointerPoint() {
    return EffectController::pointerWorldPoint ? EffectController::pointerWorldPoint() : engine::Vector2(0.0f);
}
}  // namespace

EffectItem* EffectController::CreateSkillEffect(const CharacterSkillData& skill, engine::Transform* parent,
                                                engine::Quaternion quaternion, float scale) {
    return SkillEffectSpawn(TemplateFor(skill), PointerPoint(), parent, quaternion, scale);
}

// Here `position` is a transform that lends its place to a new pool without becoming its parent.
EffectItem* EffectController::CreateSkillEffectInWorld(const CharacterSkillData& skill,
                                                       engine::Transform* position, engine::Quaternion quaternion,
                                                       float scale) {
    return SkillEffectWorldSpawn(TemplateFor(skill), PointerPoint(), position, quaternion, scale);
}

EffectItem* EffectController::SubCreateSkillEffect(const CharacterSkillData& skill, engine::Transform* parent,
                                                   engine::Quaternion quaternion, float scale) {
    return SubSkillEffectSpawn(TemplateFor(skill), PointerPoint(), parent, quaternion, scale);
}

// The skill is not consulted: every main effect still referenced in currentEffect is hidden,
// whichever skill created it.
void EffectController::EndEffect(const CharacterSkillData& /*skill*/) {
    for (auto& effect : currentEffect) {
        if (effect) effect->Hide();
    }
}

// Reaches just the secondary effect spawned last; earlier ones are not tracked.
void EffectController::EndSubEffect(const CharacterSkillData& /*skill*/) {
    if (currentSubEffect) currentSubEffect->Hide();
}

void RegisterEffectComponents() {
    engine::ComponentRegistry::Register<EffectItem>();
    engine::ComponentRegistry::Register<EffectPool>();
    engine::ComponentRegistry::Register<EffectController>();
    engine::ComponentRegistry::Register<EffectLookCamera>();
    engine::ComponentRegistry::Register<FireProjectileEffect>();
    // The instance is looked up at each scene change rather than captured now, so registration may
    // run before any controller exists, and a change without one does nothing.
    SceneChangeManager::ResetEffects = [] {
        if (EffectController::Instance) EffectController::Instance->Reset();
    };
}
