// ItemSpawner: the coins and parts items of a stage.
#include "game/rewards/ItemSpawner.h"

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/data/UserManager.h"
#include "game/flow/AddressableManager.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/rewards/ItemController.h"
#include "game/rewards/ItemManager.h"

void ItemSpawner::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, coinPoolPrefab);
}

// The pointer is projected onto the camera's near plane and its depth dropped. Without a main
// camera the result is the origin.
engine::Vector2 ItemSpawner::PointerWorldPoint() {
    engine::Camera* main = engine::Camera::main();
    if (!main) return engine::Vector2(0.0f);
    engine::Vector2 pointer = engine::Input::pointerPosition();
    engine::Vector3 world = main->ScreenToWorldPoint(engine::Vector3(pointer, main->nearClipPlane));
    return {world.x, world.y};
}

// Both steps append to the lists of ItemManager, so those must be emptied before this runs;
// ItemManager.LayOut does that and hides the coins afterwards.
void ItemSpawner::Init(const std::vector<CharacterPartsCollectionData>& characterPartsCollectionDatas,
                       const std::vector<ObstacleData>& obstacleDatas) {
    CreateCoin(obstacleDatas);
    CreateParts(characterPartsCollectionDatas, obstacleDatas);
}

// Builds the coin from its document once and hands out the same object from then on. A failure
// stores nothing, so the next call tries again.
engine::GameObject* ItemSpawner::CoinTemplate() {
    if (coinTemplate) return coinTemplate.get();
    AddressableManager* assets = AddressableManager::Instance.get();
    std::shared_ptr<engine::Json> asset = assets ? assets->GetAssetByKey<engine::Json>(kCoinKey) : nullptr;
    if (!asset) {
        engine::Debug::LogError(std::string("ItemSpawner: the coin \"") + kCoinKey + "\" is not among the loaded assets");
        return nullptr;
    }
    engine::GameObject* holder = engine::GameObject::Create("Templates", transform());
    // The holder is switched off before the coin is built under it, so the template itself is
    // never active in the scene.
    holder->SetActive(false);
    engine::DocumentResult built = engine::Documents::BuildObject(*asset, holder->transform(), kCoinKey);
    // Build errors are only logged; the template is still used as long as the document gave at
    // least one root.
    for (const std::string& error : built.errors) engine::Debug::LogError("ItemSpawner: " + error);
    if (built.roots.empty()) return nullptr;
    // The name is more than a label: CoinSpawn uses it as the key of the pool and to find the
    // coin's row in the item table.
    built.roots.front()->name = kCoinKey;
    coinTemplate = built.roots.front();
    return coinTemplate.get();
}

void ItemSpawner::CreateCoin(const std::vector<ObstacleData>& obstacleDatas) {
    engine::GameObject* coin = CoinTemplate();
    if (!coin) return;
    // One coin per obstacle, whatever the obstacle's row says. The pointer's position is just
    // where the coin is popped.
    for (size_t i = 0; i < obstacleDatas.size(); ++i) CoinSpawn(coin, PointerWorldPoint());
}

// Pops a coin from the pool kept for its name, making that pool on first use or when the earlier
// one has been destroyed. The coin is returned even without an ItemManager, but then it is in no
// list.
ItemController* ItemSpawner::CoinSpawn(engine::GameObject* coin, engine::Vector2 position) {
    if (!coin) return nullptr;
    // Checking with count first avoids adding an empty entry to the map for a name that has no
    // pool yet.
    CoinPool* pool = coinPools.count(coin->name) ? coinPools[coin->name].get() : nullptr;
    if (!pool) {
        if (!coinPoolPrefab) {
            engine::Debug::LogError("ItemSpawner: no coin pool template is set");
            return nullptr;
        }
        engine::GameObject* made = engine::Instantiate(coinPoolPrefab.get(), transform());
        made->name = coin->name;
        made->SetActive(true);
        pool = made->GetComponent<CoinPool>();
        if (!pool) {
            engine::Debug::LogError("ItemSpawner: the coin pool template has no CoinPool");
            engine::Object::Destroy(made);
            return nullptr;
        }
        // The pool needs its template before the first Pop. It is stored in the map only now,
        // after its CoinPool was found, so a failed attempt leaves no entry behind.
        pool->poolTemplate = coin;
        coinPools[coin->name] = pool;
    }
    CoinObject* popped = pool->Pop(position);
    engine::GameObject* instance = popped ? popped->instance.get() : nullptr;
    auto* item = instance ? instance->GetComponent<ItemController>() : nullptr;
    if (!item) {
        engine::Debug::LogError("ItemSpawner: the coin \"" + coin->name + "\" has no ItemController");
        return nullptr;
    }
    // The instance takes the template's name, which ItemManager.Show later copies on to the coin
    // it shows.
    instance->name = coin->name;
    item->Init(ItemController::ItemDataByName(coin->name));
    if (ItemManager* items = ItemManager::Instance.get()) {
        items->coinItemControllers.emplace_back(item);
        // ItemManager.Show pops from this pool, so the pool of the coin spawned last is the one in
        // use.
        items->coinPool = pool;
    }
    return item;
}

// Builds one parts item from the document stored under `key`. It comes back neither hidden nor
// listed; CreateParts and ItemManager.ItemRespawn do both themselves.
ItemController* ItemSpawner::MakeReward(const std::string& key, engine::Transform* parent) {
    // A robot's pieces come with its stage's group; the common group may carry them too.
    std::shared_ptr<engine::Json> asset;
    if (AddressablesSelectLoadData* robot = AddressablesSelectLoadData::Instance.get())
        asset = robot->GetAssetByKey<engine::Json>(key);
    // The common group is asked only when the robot's group is absent or lacks the key, so the
    // robot's own asset wins if both have it.
    if (!asset)
        if (AddressableManager* common = AddressableManager::Instance.get()) asset = common->GetAssetByKey<engine::Json>(key);
    if (!asset) {
        engine::Debug::LogError("ItemSpawner: the parts item \"" + key + "\" is not among the loaded assets");
        return nullptr;
    }
    engine::DocumentResult built = engine::Documents::BuildObject(*asset, parent, key);
    for (const std::string& error : built.errors) engine::Debug::LogError("ItemSpawner: " + error);
    if (built.roots.empty()) return nullptr;
    engine::GameObject* object = built.roots.front();
    object->name = key;
    auto* item = object->GetComponent<ItemController>();
    if (!item) {
        engine::Debug::LogError("ItemSpawner: the parts item \"" + key + "\" has no ItemController");
        engine::Object::Destroy(object);
        return nullptr;
    }
    // `key` must match a devName in the item table. Otherwise the item gets the empty row and its
    // pick-up credits nothing.
    item->Init(ItemController::ItemDataByName(key));
    return item;
}

// Gives at most one unowned piece to each obstacle, chosen at random and without repeats. Without
// a user manager every piece counts as unowned.
void ItemSpawner::CreateParts(const std::vector<CharacterPartsCollectionData>& characterPartsCollectionDatas,
                              const std::vector<ObstacleData>& obstacleDatas) {
    UserManager* user = UserManager::Instance.get();
    std::vector<CharacterPartsCollectionData> unowned;
    for (const CharacterPartsCollectionData& row : characterPartsCollectionDatas)
        if (!user || !user->IsHavePartsCollection(row.itemId)) unowned.push_back(row);
    size_t wanted = obstacleDatas.size();
    if (unowned.size() < wanted) {
        engine::Debug::Log("ItemSpawner: " + std::to_string(unowned.size()) + " parts pieces left for " +
                           std::to_string(wanted) + " obstacles; the others hide only a coin");
        // Lowering `wanted` is what lets the drawing below end: with 3 pieces for 5 obstacles it
        // stops after 3 distinct indices, where a fourth could never be found. With no pieces left
        // the loop does not run at all, so Range is not asked for an empty range.
        wanted = unowned.size();
    }
    // Distinct indices, drawn one obstacle at a time: a taken index is drawn again for that obstacle.
    std::vector<int> drawn;
    std::vector<bool> taken(unowned.size(), false);
    while (drawn.size() < wanted) {
        int index = engine::Random::Range(0, static_cast<int>(unowned.size()));
        // A repeated index adds nothing to `drawn`, so the loop simply draws again.
        if (taken[static_cast<size_t>(index)]) continue;
        taken[static_cast<size_t>(index)] = true;
        drawn.push_back(index);
    }
    ItemManager* items = ItemManager::Instance.get();
    for (int index : drawn) {
        ItemController* item = MakeReward(unowned[static_cast<size_t>(index)].prefabName, transform());
        // A piece that could not be built is skipped and not replaced by another, so the stage
        // then has one parts item fewer.
        if (!item) continue;
        // Stays hidden until its obstacle is cleared; the handler in ItemManager shows only parts
        // items that are inactive.
        item->gameObject()->SetActive(false);
        if (items) items->partsItemControllers.emplace_back(item);
    }
}
