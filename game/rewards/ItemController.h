// ItemController: a reward lying in the stage (a coin or a parts-collection item): its table row,
// where it shows, and the credit when it is picked up.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/data/DataRecords.h"
#include "game/rewards/CoinPool.h"

class PowerUp;

// The kinds of reward by `ItemData.itemType`; any other value gives no credit.
enum class ItemKind : int { Coin = 0, PartsPiece = 2 };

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

    // Raised once per credited pick-up, after the save: the item id, its itemType and the amount
    // (coins: the coins added; a parts piece: 1).
    using ItemCreditedHandler = std::function<void(int itemId, int itemType, int amount)>;
    static inline engine::Event<void(int, int, int)> OnItemCredited;

    void Fields(engine::FieldVisitor& v) override;
    // Takes the PowerUp and, on a coin, the CoinItem of the same object.
    void Awake() override;

    // A coin: scale 0.25, 100..299 coins, a pile of 20 bits; any other reward: scale 0.5, one bit.
    void Init(const ItemData& data);
    // Shows a coin at `position` through the item manager and picks it up.
    void Show(engine::Vector3 position);
    // Places the reward at `pos` and starts its pick-up.
    void SetPos();
    // The credit: a parts piece is owned, coins are added to the account.
    void GetItem();
    // A coin goes back to its pool; other rewards are unaffected.
    void Hide();

    bool IsCoin() const { return coinItem != nullptr; }
    const ItemData& GetItemData() const { return itemData; }
    const engine::Vector3& Pos() const { return pos; }
    void SetPosValue(engine::Vector3 value) { pos = value; }
    int ObstacleId() const { return obstacleId; }
    void SetObstacleId(int value) { obstacleId = value; }
    void SetItemEffectPool(engine::GameObject* pool) { itemEffectPool = pool; }

    // The first row of the item table whose devName is `name`, or the empty row.
    static ItemData ItemDataByName(const std::string& name);
};
