// ItemManager: the stage's rewards (a scene singleton): the coin and parts item lists, the robot's
// parts-collection rows, the lay-out at the stage's start, showing an obstacle's hidden rewards
// when it is cleared, showing a coin at a place, and the respawn of a parts item.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "game/data/DataRecords.h"
#include "game/foundation/Singleton.h"
#include "game/rewards/CoinPool.h"

class ItemCall;
class ItemController;
class ItemSpawner;
class ObjectConnecter;
class ObstacleController;

class ItemManager : public Pellix::Util::Singleton<ItemManager> {
public:
    // How high above an obstacle's origin its coin and its parts item show.
    static constexpr float kCoinShowHeight = 2.6f;
    static constexpr float kPartsShowHeight = 1.6f;
    // How far apart (sideways, along x) the two show.
    static constexpr float kShowSpread = 0.6f;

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
    // Listens for cleared obstacles while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // New empty item lists and the current robot's parts-collection rows.
    void Init();
    // The stage's start, once its obstacles stand (after MapManager.Init): Init, the spawner lays
    // out the rewards for the stage's obstacle rows, they are hidden, and ObjectConnecter.Init
    // pairs them with the obstacles.
    void LayOut();
    // An obstacle was cleared: its hidden coin and parts item show above it and are picked up.
    // Its links are cleared, so a second call for the same clear shows nothing.
    void HandlerObstacleCleared(ObstacleController* obstacle);
    // Pops a coin from the coin pool where `item` is, shows it at `pos` and picks it up.
    void Show(ItemController* item, engine::Vector3 pos);
    // A new parts item in place of one taken out of the stage: a piece the player does not own that
    // is not already lying in the stage; none is made (logged) when no such piece is left.
    void ItemRespawn();

    ItemController* ResPawnCoin() const { return resPawnCoin.get(); }
    const std::vector<CharacterPartsCollectionData>& CharacterPartsCollectionDatas() const {
        return characterPartsCollectionDatas;
    }
    void SetCoinPool(CoinPool* pool) { coinPool = pool; }
};
