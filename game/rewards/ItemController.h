// ItemController: a reward lying in the stage (a coin or a parts-collection item): its table row,
// where it shows, and the credit when it is picked up.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Behaviour.h"
#include "game/data/DataRecords.h"
#include "game/rewards/CoinPool.h"

class PowerUp;

class ItemController : public engine::Behaviour {
public:
    engine::Ref<PowerUp> powerUp;
    engine::Ref<engine::GameObject> itemEffectPool;
    engine::Ref<CoinItem> coinItem;
    ItemData itemData;
    engine::Vector3 pos{0.0f};
    engine::Vector3 targetScale{0.25f};
    int obstacleId = 0;
    int moneyCount = 0;
    int poolCount = 0;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

    void Init(const ItemData& data);
    void Show(engine::Vector3 position);
    void SetPos();
    void GetItem();
    void Hide();

    const engine::Vector3& Pos() const { return pos; }
    void SetPosValue(engine::Vector3 value) { pos = value; }
};
