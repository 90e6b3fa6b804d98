// ItemController: reward set-up, showing, pick-up and credit.
#include "game/rewards/ItemController.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/data/DataManager.h"
#include "game/data/UserManager.h"
#include "game/data/internal/ItemCount.h"
#include "game/rewards/ItemManager.h"
#include "game/rewards/PowerUp.h"

void ItemController::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, itemEffectPool);
    MARVASK_FIELD(v, coinItem);
    MARVASK_FIELD(v, pos);
    MARVASK_FIELD(v, targetScale);
    MARVASK_FIELD(v, obstacleId);
    MARVASK_FIELD(v, moneyCount);
    MARVASK_FIELD(v, poolCount);
}

// `coinItem` decides what IsCoin answers, so it has to be set before Init chooses between coin and
// other reward.
void ItemController::Awake() {
    powerUp = GetComponent<PowerUp>();
    if (!coinItem) coinItem = GetComponent<CoinItem>();
}

// Returns a copy of the row. Without a data manager or a match the result is the empty row, which
// GetItem recognises by its id of 0.
ItemData ItemController::ItemDataByName(const std::string& name) {
    if (DataManager* data = DataManager::Instance.get())
        for (const ItemData& row : data->ItemDatas())
            if (row.devName == name) return row;
    return ItemData{};
}

void ItemController::Init(const ItemData& data) {
    itemData = data;
    if (IsCoin()) {
        transform()->SetLocalScale(engine::Vector3(0.25f));
        // The upper bound is exclusive, so 299 is the largest amount.
        moneyCount = engine::Random::Range(100, 300);
        poolCount = 20;
    } else {
        transform()->SetLocalScale(engine::Vector3(0.5f));
        poolCount = 1;
    }
    targetScale = engine::Vector3(0.25f);
}

// The manager pops another coin from the pool and shows that one; this object only supplies the
// row, the name and the starting place. Without a manager nothing happens.
void ItemController::Show(engine::Vector3 position) {
    if (ItemManager* items = ItemManager::Instance.get()) items->Show(this, position);
}

// Reads `pos`, `itemEffectPool` and `poolCount`, so SetPosValue, SetItemEffectPool and Init must
// come first.
void ItemController::SetPos() {
    if (!powerUp) {
        engine::Debug::LogError("ItemController: the reward \"" + gameObject()->name + "\" has no PowerUp");
        return;
    }
    powerUp->itemEffectPoolPrefab = itemEffectPool;
    transform()->SetPosition(pos);
    powerUp->Pickup(poolCount, targetScale);
}

void ItemController::GetItem() {
    UserManager* user = UserManager::Instance.get();
    if (!user) return;
    // An object whose name is no item's devName reads as the empty row: nothing to credit.
    if (itemData.id == 0) {
        engine::Debug::LogError("ItemController: \"" + gameObject()->name + "\" is no item of the item table; nothing credited");
        return;
    }
    switch (static_cast<ItemKind>(itemData.itemType)) {
        case ItemKind::PartsPiece:
            // A piece already owned ends here, without a second credit or an event.
            if (user->IsHavePartsCollection(itemData.id)) return;
            user->AddPartsCollection(itemData.id);
            if (OnItemCredited.HasListeners()) OnItemCredited.Invoke(itemData.id, itemData.itemType, 1);
            break;
        case ItemKind::Coin: {
            // What the account really took: a full account saturates instead of wrapping.
            auto before = ItemCount::Parse(user->GetItemById(itemData.id).count);
            user->AddCount(itemData.id, std::to_string(moneyCount));
            auto after = ItemCount::Parse(user->GetItemById(itemData.id).count);
            // If the account can take only 40 of 150 coins, the event reports 40. When nothing was
            // added, or either count does not parse, the amount is 0 and no event is raised.
            int amount = before && after ? *after - *before : 0;
            if (amount > 0 && OnItemCredited.HasListeners())
                OnItemCredited.Invoke(itemData.id, itemData.itemType, amount);
            break;
        }
    }
}

void ItemController::Hide() {
    if (coinItem) coinItem->Hide();
}
