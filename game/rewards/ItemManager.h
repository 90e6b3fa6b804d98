// ItemManager: the stage's rewards (a scene singleton): the coin and parts item lists, the robot's
// parts-collection rows, showing a coin at a place, and the respawn of a parts item.
#pragma once

#include <vector>

#include "game/data/DataRecords.h"
#include "game/foundation/Singleton.h"
#include "game/rewards/CoinPool.h"

class ItemCall;
class ItemController;
class ItemSpawner;
class ObjectConnecter;

class ItemManager : public Pellix::Util::Singleton<ItemManager> {
public:
    engine::Ref<ItemSpawner> itemSpawner;
    engine::Ref<ObjectConnecter> objectConnecter;
    engine::Ref<ItemCall> itemCall;
    engine::Ref<engine::GameObject> coinEffectPool;
    engine::Ref<engine::GameObject> partsEffectPool;
    std::vector<engine::Ref<ItemController>> coinItemControllers;
    std::vector<engine::Ref<ItemController>> partsItemControllers;
    std::vector<CharacterPartsCollectionData> characterPartsCollectionDatas;
    engine::Ref<CoinPool> coinPool;
    engine::Ref<ItemController> resPawnCoin;

    void Fields(engine::FieldVisitor& v) override;

    void Init();
    void Show(ItemController* item, engine::Vector3 pos);
    void ItemRespawn();

    ItemController* ResPawnCoin() const { return resPawnCoin.get(); }
};
