// ItemSpawner: lays out the stage's rewards, one coin per obstacle and up to one parts-collection
// item per obstacle, each hidden until its obstacle is cleared.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/data/DataRecords.h"
#include "game/rewards/CoinPool.h"

class ItemController;

class ItemSpawner : public engine::Behaviour {
public:
    // The key of the coin template among the loaded assets.
    static constexpr const char* kCoinKey = "P_Coin";

    // Template of a coin pool (an object with an empty CoinPool).
    engine::Ref<engine::GameObject> coinPoolPrefab;
    // Coin template name -> its pool.
    std::map<std::string, engine::Ref<CoinPool>> coinPools;

    void Fields(engine::FieldVisitor& v) override;

    // Coins, then parts items, for the stage's obstacle rows.
    void Init(const std::vector<CharacterPartsCollectionData>& characterPartsCollectionDatas,
              const std::vector<ObstacleData>& obstacleDatas);
    void CreateCoin(const std::vector<ObstacleData>& obstacleDatas);
    // One coin popped at `position` from the pool of `coinTemplate`.
    ItemController* CoinSpawn(engine::GameObject* coinTemplate, engine::Vector2 position);
    // A parts item per obstacle, each a different piece the player does not own yet; when fewer such
    // pieces are left than there are obstacles, every one of them is placed and the rest go without.
    void CreateParts(const std::vector<CharacterPartsCollectionData>& characterPartsCollectionDatas,
                     const std::vector<ObstacleData>& obstacleDatas);

    // A reward object built from the loaded asset `key` under `parent`, named after it, with its
    // row of the item table; nullptr (logged) when the asset is missing or has no ItemController.
    static ItemController* MakeReward(const std::string& key, engine::Transform* parent);
    // The x and y of the pointer's world point (where new pool objects are popped).
    static engine::Vector2 PointerWorldPoint();

private:
    // The coin template, built once from its asset under a switched-off holder.
    engine::GameObject* CoinTemplate();
    engine::Ref<engine::GameObject> coinTemplate;
};
