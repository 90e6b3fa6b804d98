// CharacterSelectSpawner: builds the hub's showcases and cells: one model and one stage per table
// row from pools kept per asset (a new pool is cloned from its pool template the first time an
// asset is needed), and one cell per row from the cell pool.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Document.h"
#include "game/data/DataRecords.h"
#include "game/select/CellPool.h"
#include "game/select/CharacterSelectPool.h"
#include "game/world/MapPool.h"

class CharacterSelectSpawner : public engine::Behaviour {
public:
    engine::Ref<CellPool> cellPool;
    engine::Ref<engine::GameObject> characterSelectPoolPrefab;
    engine::Ref<engine::GameObject> mapPoolPrefab;
    // Keyed by the asset's name.
    std::map<std::string, engine::Ref<CharacterSelectPool>> characterSelectPools;
    std::map<std::string, engine::Ref<MapPool>> mapPools;
    engine::Ref<engine::Transform> characterGroup;
    engine::Ref<engine::Transform> mapGroup;

    void Fields(engine::FieldVisitor& v) override;

    // Models, stages, then cells, for every row of the character table.
    void Init();
    void CreateCharacter(const std::vector<CharacterData>& rows, const std::vector<SelectScenePositionData>& positions);
    void CharacterSpawn(const std::string& assetKey, const engine::Json* asset, engine::Vector2 position,
                        const CharacterData& row, const SelectScenePositionData& pos);
    void CreateMap(const std::vector<CharacterData>& rows, const std::vector<SelectScenePositionData>& positions);
    void MapSpawn(const std::string& assetKey, const engine::Json* asset, engine::Vector2 position,
                  const ThemeData& theme, const SelectScenePositionData& pos);
    void CreateCell(const std::vector<CharacterData>& rows);
    void CellSpawn(const CharacterData& row);

private:
    // The first position row of the robot with the type (1 model, 2 stage); all zero when none.
    static SelectScenePositionData PositionOf(const std::vector<SelectScenePositionData>& positions, int characterId,
                                              int type);
    // A new pool cloned from `poolPrefab` under `group`, whose template is built from the asset.
    template <class TPool>
    TPool* MakePool(engine::GameObject* poolPrefab, engine::Transform* group, const std::string& assetKey,
                    const engine::Json* asset);
    // The view on a clone popped from the asset's pool (made on first use); nullptr, with a line
    // naming the asset, when the asset is not loaded or its clone has no view.
    template <class TView, class TPool>
    TView* PopView(std::map<std::string, engine::Ref<TPool>>& pools, engine::GameObject* poolPrefab,
                   engine::Transform* group, const std::string& assetKey, const engine::Json* asset,
                   engine::Vector2 position, const std::string& what);
    engine::Vector2 PointerWorldPosition() const;
};
