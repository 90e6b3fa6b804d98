// Showcase models, stages and cells of the hub.
#include "game/select/CharacterSelectSpawner.h"

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/data/DataManager.h"
#include "game/flow/AddressableManager.h"
#include "game/foundation/AssetPool.h"
#include "game/select/SelectCharacerImageConverter.h"
#include "game/select/SelectCharacterController.h"
#include "game/select/SelectCharacterConverter.h"
#include "game/world/SelectMapConverter.h"

// Fills the hub's line-up from the character table in three passes: models, then stages, then
// cells. Models and stages share PopView, which finds or builds the pool for an asset name, pops a
// clone and returns its view; the spawn methods then initialise that view and append it to the
// SelectCharacterController's lists. Cells come from a single pool bound in the scene. The model
// and stage lists get an entry for every row, even a failed one, while the controller exists, so a
// position in one matches the same position in the other.
void CharacterSelectSpawner::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, cellPool);
    MARVASK_FIELD(v, characterSelectPoolPrefab);
    MARVASK_FIELD(v, mapPoolPrefab);
    MARVASK_FIELD(v, characterGroup);
    MARVASK_FIELD(v, mapGroup);
}

void CharacterSelectSpawner::Init() {
    // The tables come from DataManager, so it must exist before this call; otherwise nothing is
    // spawned and the error is logged.
    DataManager* data = DataManager::Instance;
    if (!data) {
        engine::Debug::LogError("CharacterSelectSpawner: no DataManager, so the line-up stays empty");
        return;
    }
    const std::vector<CharacterData>& rows = data->CharacterDatas();
    const std::vector<SelectScenePositionData>& positions = data->SelectScenePositionData();
    // Each call appends to the controller's lists and none of them clears a list, so running Init
    // twice would add every row again.
    CreateCharacter(rows, positions);
    CreateMap(rows, positions);
    CreateCell(rows);
}

SelectScenePositionData CharacterSelectSpawner::PositionOf(const std::vector<SelectScenePositionData>& positions,
                                                           int characterId, int type) {
    // A linear search where the first match wins: with two rows for robot 3 and type 1, the later
    // one is never used.
    for (const SelectScenePositionData& p : positions)
        if (p.characterId == characterId && p.type == type) return p;
    return {};
}

// Only the pool's pop position: the model's placement replaces it at once.
engine::Vector2 CharacterSelectSpawner::PointerWorldPosition() const {
    engine::Camera* main = engine::Camera::main();
    // Without a main camera the pop position is simply the origin.
    if (!main) return engine::Vector2(0.0f);
    engine::Vector2 pointer = engine::Input::pointerPosition();
    // The near plane distance serves as depth, which puts the point on the plane where the
    // camera's view begins.
    engine::Vector3 world = main->ScreenToWorldPoint(engine::Vector3(pointer, main->nearClipPlane));
    return {world.x, world.y};
}

template <class TPool>
TPool* CharacterSelectSpawner::MakePool(engine::GameObject* poolPrefab, engine::Transform* group,
                                        const std::string& assetKey, const engine::Json* asset) {
    // The asset is dereferenced here, so it must not be null; PopView checks that before it calls.
    // Without a group the pool goes under the spawner itself.
    return Pellix::Util::MakeAssetPool<TPool>(poolPrefab, group ? group : transform(), assetKey, *asset,
                                              "CharacterSelectSpawner");
}

void CharacterSelectSpawner::CreateCharacter(const std::vector<CharacterData>& rows,
                                             const std::vector<SelectScenePositionData>& positions) {
    AddressableManager* assets = AddressableManager::Instance;
    for (const CharacterData& row : rows) {
        // Type 1 selects the model's placement; CreateMap asks for type 2 with the same robot id.
        SelectScenePositionData pos = PositionOf(positions, row.id, 1);
        // This shared pointer holds the asset for the whole spawn, while the calls below pass only
        // a raw pointer. With no AddressableManager it is null, and the row then depends on a pool
        // that already exists.
        std::shared_ptr<engine::Json> asset =
            assets ? assets->GetAssetByKey<engine::Json>(row.playModePrefabName) : nullptr;
        CharacterSpawn(row.playModePrefabName, asset.get(), PointerWorldPosition(), row, pos);
    }
}

template <class TView, class TPool>
TView* CharacterSelectSpawner::PopView(std::map<std::string, engine::Ref<TPool>>& pools, engine::GameObject* poolPrefab,
                                       engine::Transform* group, const std::string& assetKey,
                                       const engine::Json* asset, engine::Vector2 position, const std::string& what) {
    // Checking count first keeps operator[] from inserting an empty entry for an unknown name. A
    // stored reference that yields null is treated like a missing pool and may be replaced below.
    TPool* pool = pools.count(assetKey) ? pools[assetKey].get() : nullptr;
    // The asset is needed only to build a pool. Two rows that name the same asset therefore share
    // one: the first builds it, the second just pops another clone.
    if (!pool && asset) {
        pool = MakePool<TPool>(poolPrefab, group, assetKey, asset);
        if (pool) pools[assetKey] = pool;
    }
    if (!pool) {
        engine::Debug::LogError("CharacterSelectSpawner: no " + what + " \"" + assetKey + "\" is loaded");
        return nullptr;
    }
    auto* object = pool->Pop(position);
    // Each link from record to clone to view may be null, and every such case ends in the same
    // error and a null result.
    engine::GameObject* instance = object ? object->instance.get() : nullptr;
    TView* view = instance ? instance->template GetComponent<TView>() : nullptr;
    if (!view) engine::Debug::LogError("CharacterSelectSpawner: the " + what + " \"" + assetKey + "\" has no view");
    return view;
}

void CharacterSelectSpawner::CharacterSpawn(const std::string& assetKey, const engine::Json* asset,
                                            engine::Vector2 position, const CharacterData& row,
                                            const SelectScenePositionData& pos) {
    auto* view = PopView<SelectCharacterConverter>(characterSelectPools, characterSelectPoolPrefab.get(),
                                                   characterGroup.get(), assetKey, asset, position, "model");
    // A null view skips naming and Init but still reaches the append below.
    if (view) {
        view->gameObject()->name = assetKey + "_" + std::to_string(row.id);
        view->Init(row, pos);
    }
    // One entry per row, even an empty one, so the lists keep pairing by position.
    if (SelectCharacterController* lineUp = SelectCharacterController::Instance)
        lineUp->selectCharacterConverters.emplace_back(view);
}

void CharacterSelectSpawner::CreateMap(const std::vector<CharacterData>& rows,
                                       const std::vector<SelectScenePositionData>& positions) {
    AddressableManager* assets = AddressableManager::Instance;
    DataManager* data = DataManager::Instance;
    for (const CharacterData& row : rows) {
        SelectScenePositionData pos = PositionOf(positions, row.id, 2);
        // The theme is looked up by the row's mapId, not by its id, while the placement above uses
        // the id. Without a DataManager a default theme is used.
        ThemeData theme = data ? data->GetThemeIdByDinoId(row.mapId) : ThemeData{};
        std::shared_ptr<engine::Json> asset =
            assets ? assets->GetAssetByKey<engine::Json>(theme.selectPrefabName) : nullptr;
        // Pools are keyed by the prefab name, so rows whose themes name the same prefab draw their
        // stages from one pool.
        MapSpawn(theme.selectPrefabName, asset.get(), PointerWorldPosition(), theme, pos);
    }
}

void CharacterSelectSpawner::MapSpawn(const std::string& assetKey, const engine::Json* asset,
                                      engine::Vector2 position, const ThemeData& theme,
                                      const SelectScenePositionData& pos) {
    auto* view = PopView<SelectMapConverter>(mapPools, mapPoolPrefab.get(), mapGroup.get(), assetKey, asset, position,
                                             "stage");
    // A null view is still appended below, so the stage of row n stays at position n beside its
    // model.
    if (view) view->Init(theme, pos);
    if (SelectCharacterController* lineUp = SelectCharacterController::Instance)
        lineUp->selectMapConverters.emplace_back(view);
}

void CharacterSelectSpawner::CreateCell(const std::vector<CharacterData>& rows) {
    for (const CharacterData& row : rows) CellSpawn(row);
}

void CharacterSelectSpawner::CellSpawn(const CharacterData& row) {
    if (!cellPool) {
        engine::Debug::LogError("CharacterSelectSpawner: no cell pool");
        return;
    }
    // Cells are popped at the spawner's own x and y, unlike models and stages, which start from
    // the pointer.
    engine::Vector3 at = transform()->position();
    CellObject* object = cellPool->Pop(engine::Vector2(at.x, at.y));
    engine::GameObject* instance = object ? object->instance.get() : nullptr;
    auto* cell = instance ? instance->GetComponent<SelectCharacerImageConverter>() : nullptr;
    // A failed cell returns before the append, so unlike the other two lists this one holds no
    // empty entries.
    if (!cell) {
        engine::Debug::LogError("CharacterSelectSpawner: the cell template has no SelectCharacerImageConverter");
        return;
    }
    instance->name = "Cell_" + std::to_string(row.id);
    // The cell is filled from its row before the controller's list receives it.
    cell->Init(row);
    if (SelectCharacterController* lineUp = SelectCharacterController::Instance)
        lineUp->selectCharacerImageConverters.emplace_back(cell);
}
