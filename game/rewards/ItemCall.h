// ItemCall: the pile of glittering bits of a pick-up (on each pile pool): the bits pop out of the
// reward one after another, fly into the robot 0.75 above its origin and shrink away.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/rewards/ItemEffectPool.h"

class ItemCall : public engine::Behaviour {
public:
    // Where the bits start.
    engine::Ref<engine::Transform> startPos;
    // The robot object, and its transform.
    engine::Ref<engine::GameObject> targetObject;
    engine::Ref<engine::Transform> targetPos;
    std::vector<engine::Vector3> initalPos;
    std::vector<engine::Quaternion> initialRotation;
    std::vector<engine::Vector3> initalScale;
    // The point the bits fly to.
    engine::Vector3 pos{0.0f};
    int count = 0;
    // Pop-out offsets are whole numbers in [-x, y) on x and z and [0, y) on y.
    int x = 1;
    int y = 1;
    float height = 0.75f;

    // Seconds between two bits, and of each step of a bit's flight.
    static constexpr float kBitInterval = 0.05f;
    static constexpr float kPopOutTime = 0.3f;
    static constexpr float kFlightTime = 0.8f;
    static constexpr float kTurnTime = 0.5f;
    static constexpr float kShrinkDelay = 0.5f;
    static constexpr float kShrinkTime = 0.3f;
    static constexpr float kBitScale = 0.25f;

    void Fields(engine::FieldVisitor& v) override;
    // Follows the robot: `pos` is its origin raised by `height`.
    void Update() override;

    // The robot to fly to (the current one) and `count` bits that start at `start`, unturned and unscaled.
    void Init(int bitCount, engine::Transform* start);
    // A bit popped for the coming pile.
    void AddBit(ItemEffectItem* bit);
    // Shows the pile: the popped bits take their start and fly.
    void REwardPileOfCoin();
    engine::Coroutine IRewardPileOfCoin(std::vector<engine::Ref<ItemEffectItem>> bits);
    // The bits get their start position, rotation and scale.
    void Reset(const std::vector<engine::Ref<ItemEffectItem>>& bits);

private:
    void Follow();
    std::vector<engine::Ref<ItemEffectItem>> popped;
};
