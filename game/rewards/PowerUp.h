// PowerUp: the pick-up of a reward (on each coin and parts item): the credit, then after a second
// the burst, the pile of bits flying into the robot, the reward leaving the stage and the notice.
#pragma once

#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/rewards/ItemEffectPool.h"

class ItemCall;
class ItemController;

class PowerUp : public engine::Behaviour {
public:
    engine::Ref<ItemController> itemController;
    // The pile pool object: the template until the first bit is popped, then the reward's own pool.
    engine::Ref<engine::GameObject> itemEffectPoolPrefab;
    engine::Ref<engine::GameObject> pickupEffect;
    // The point of the reward model the bits start from.
    engine::Ref<engine::Transform> targetPos;
    // One pile pool per key object, made on the first pick-up.
    std::map<const engine::GameObject*, engine::Ref<ItemEffectPool>> itemEffectPools;
    float waitTime = 1.0f;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    // A pick-up still running when the reward is disabled (back to its pool) or the scene ends.
    void OnDisable() override;

    void Init(engine::GameObject* poolTemplate) { itemEffectPoolPrefab = poolTemplate; }
    // Credits the reward at once (so a scene change or the end of the game cannot lose it), then runs
    // the pile. A pick-up while one is running is ignored.
    void Pickup(int poolCount, engine::Vector3 scale);
    engine::Coroutine IPickup(int poolCount, engine::Vector3 scale);
    void CreateItem(int poolCount, engine::Vector3 scale);
    void ItemSpawn(engine::GameObject* key, engine::Vector3 scale);

    bool IsPicking() const { return isPicking; }

private:
    ItemCall* PileCall() const;
    bool isPicking = false;
};
