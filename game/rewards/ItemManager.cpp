// ItemManager: the stage's reward lists, their lay-out, showing and parts respawn.
#include "game/rewards/ItemManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/rewards/ItemCall.h"
#include "game/rewards/ItemController.h"
#include "game/rewards/ItemSpawner.h"
#include "game/world/MapManager.h"
#include "game/world/ObjectConnecter.h"
#include "game/world/ObstacleController.h"

void ItemManager::Fields(engine::FieldVisitor& v) {
    Singleton::Fields(v);
    MARVASK_FIELD(v, itemSpawner);
    MARVASK_FIELD(v, objectConnecter);
    MARVASK_FIELD(v, itemCall);
    MARVASK_FIELD(v, coinEffectPool);
    MARVASK_FIELD(v, partsEffectPool);
}

// The event is shared by all obstacles, so this one subscription covers the whole stage. OnDisable
// must remove the same pair of object and method, or the event would go on calling a disabled
// manager.
void ItemManager::OnEnable() {
    ObstacleController::OnObstacleCleared.Add(this, &ItemManager::HandlerObstacleCleared);
}

void ItemManager::OnDisable() {
    ObstacleController::OnObstacleCleared.Remove(this, &ItemManager::HandlerObstacleCleared);
}

// Empties the lists without destroying the rewards they pointed to. The rows are picked by the
// robot id in Statics at this moment, so that id must be set beforehand.
void ItemManager::Init() {
    coinItemControllers = {};
    partsItemControllers = {};
    DataManager* data = DataManager::Instance.get();
    characterPartsCollectionDatas =
        data ? data->GetPartsCollectionDataByCharacterId(Statics::CharacterId) : std::vector<CharacterPartsCollectionData>{};
}

void ItemManager::LayOut() {
    // Has to precede the spawner, which appends to the lists emptied here and works from the rows
    // loaded here.
    Init();
    MapManager* map = MapManager::Instance.get();
    std::vector<ObstacleData> obstacles = map ? map->obstacleDatas : std::vector<ObstacleData>{};
    if (itemSpawner)
        itemSpawner->Init(characterPartsCollectionDatas, obstacles);
    else
        engine::Debug::LogError("ItemManager: no ItemSpawner is set; the stage hides no rewards");
    // Coins stay hidden at their obstacles until those are cleared; parts items were made hidden.
    for (const auto& coin : coinItemControllers)
        if (coin) coin->gameObject()->SetActive(false);
    for (const auto& parts : partsItemControllers)
        if (parts) parts->SetItemEffectPool(partsEffectPool.get());
    // The connector is the map's; the rewards' own document cannot point at it.
    if (!objectConnecter && map) objectConnecter = map->objectConnecter;
    // Comes last, because the pairing needs the finished reward lists.
    if (objectConnecter) objectConnecter->Init();
}

// Shows the coin on the left and the parts item on the right of the obstacle. For an obstacle at
// (3, 0, 0) the coin goes to (2.4, 2.6, 0) and the parts item to (3.6, 1.6, 0).
void ItemManager::HandlerObstacleCleared(ObstacleController* obstacle) {
    if (!obstacle) return;
    engine::Vector3 at = obstacle->transform()->position();
    ItemController* coin = obstacle->coinItemController.get();
    ItemController* parts = obstacle->partsItemController.get();
    // Both links are cut before anything is shown, so a repeated event finds no rewards; the local
    // pointers carry them through the rest of the call.
    obstacle->coinItemController = nullptr;
    obstacle->partsItemController = nullptr;
    if (coin) coin->Show(at + engine::Vector3(-kShowSpread, kCoinShowHeight, 0.0f));
    // A parts item that is already active is already showing, so its pick-up is not started again.
    if (parts && !parts->gameObject()->activeSelf()) {
        if (!parts->itemEffectPool) parts->SetItemEffectPool(partsEffectPool.get());
        // The position must be stored before SetPos, which moves the item to `pos` and starts the
        // pick-up.
        parts->SetPosValue(at + engine::Vector3(kShowSpread, kPartsShowHeight, 0.0f));
        parts->gameObject()->SetActive(true);
        parts->SetPos();
    }
}

// Relies on `coinPool`, which ItemSpawner sets when it spawns a coin. An early return leaves
// `resPawnCoin` pointing at the coin shown before.
void ItemManager::Show(ItemController* item, engine::Vector3 pos) {
    if (!item) return;
    if (!coinPool) {
        engine::Debug::LogError("ItemManager: no coin pool to show a coin from");
        return;
    }
    engine::Vector3 from = item->transform()->position();
    CoinObject* popped = coinPool->Pop(engine::Vector2(from.x, from.y));
    engine::GameObject* instance = popped ? popped->instance.get() : nullptr;
    auto* coin = instance ? instance->GetComponent<ItemController>() : nullptr;
    if (!coin) return;
    // The shown coin is a fresh pool object: it takes the hidden coin's row and a new amount.
    instance->name = item->gameObject()->name;
    // Init draws the amount anew and sets the pile to 20 bits, so it must run before SetPos passes
    // that number to the pick-up.
    coin->Init(item->itemData);
    coin->SetItemEffectPool(coinEffectPool.get());
    coin->SetPosValue(pos);
    coin->SetPos();
    // Remembers the hidden coin that was the source, not the pooled one now showing.
    resPawnCoin = item;
}

void ItemManager::ItemRespawn() {
    UserManager* user = UserManager::Instance.get();
    std::vector<CharacterPartsCollectionData> candidates;
    for (const CharacterPartsCollectionData& row : characterPartsCollectionDatas) {
        // Without a user manager no piece counts as owned, so every row that is not lying in the
        // stage is a candidate.
        if (user && user->IsHavePartsCollection(row.itemId)) continue;
        bool lying = false;
        for (const auto& parts : partsItemControllers)
            if (parts && parts->itemData.id == row.itemId) lying = true;
        if (!lying) candidates.push_back(row);
    }
    if (candidates.empty()) {
        engine::Debug::Log("ItemManager: every parts piece is owned or lying in the stage; no parts item respawns");
        return;
    }
    const CharacterPartsCollectionData& row =
        candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    // `row` refers into `candidates`, which stays unchanged from here on. The new item becomes a
    // child of this manager.
    ItemController* item = ItemSpawner::MakeReward(row.prefabName, transform());
    if (!item) return;
    item->SetItemEffectPool(partsEffectPool.get());
    // Being listed makes the piece count as lying in the stage, so a later respawn does not pick
    // it again while the object exists.
    partsItemControllers.emplace_back(item);
    item->gameObject()->SetActive(false);
    if (objectConnecter) objectConnecter->ReConnectItemByobject(item);
}
