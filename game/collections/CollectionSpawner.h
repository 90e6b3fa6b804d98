// Builds the collections view's two grids: one cell per robot from the "P_Cell" asset under the
// robot area, and one per parts-collection piece of the current robot under the parts area. Cells
// come from pools made on first use, one per cell asset.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/collections/PartsCollectionPool.h"
#include "game/data/DataRecords.h"
#include "game/select/CellPool.h"

class CollectionSpawner : public engine::Behaviour {
public:
    static constexpr const char* kCellAsset = "P_Cell";
    static constexpr const char* kPictureAsset = "P_Collection_Image";

    // The robot icon atlas, taken from the common content by name at Init.
    std::string spriteAtlasName = "RobotIcons";
    std::shared_ptr<engine::SpriteAtlas> spriteAtlas;
    engine::Ref<engine::GameObject> cellPoolPrefab;
    engine::Ref<engine::GameObject> partsCollectionPoolPrefab;
    std::map<std::string, engine::Ref<CellPool>> cellPools;
    std::map<std::string, engine::Ref<PartsCollectionPool>> partsCollectionPools;

    void Fields(engine::FieldVisitor& v) override;

    // Takes what the grids need; builds no cell.
    void Init(const std::vector<CharacterPartsCollectionData>& partsRows, const std::vector<CharacterData>& robotRows,
              const CharacterData& robot);
    void CreateCharacterCell(const std::vector<CharacterData>& rows);
    void CharacterCellSpawn(const std::string& assetKey, const engine::Json* asset, engine::Vector2 position,
                            std::shared_ptr<engine::Sprite> sprite, const CharacterData& row);
    void CreatePartsCell(const std::vector<CharacterPartsCollectionData>& rows, const CharacterData& robot);
    void PartsCellSpawn(const std::string& assetKey, const engine::Json* asset, engine::Vector2 position,
                        std::shared_ptr<engine::Sprite> sprite, const CharacterPartsCollectionData& row);

    // Clones "P_Collection_Image" under `cell` showing `sprite` at its native size; nullptr (logged)
    // when the asset is not loaded.
    static engine::UI::Image* SpawnPicture(engine::Transform* cell, std::shared_ptr<engine::Sprite> sprite);

private:
    // Only the pools' pop position: the grids place their cells.
    engine::Vector2 PointerWorldPosition() const;
};
