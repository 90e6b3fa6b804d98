// The collections view's cells, pools and pictures.
#include "game/collections/CollectionSpawner.h"

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScrollRect.h"
#include "game/collections/CellPoolSetting.h"
#include "game/collections/CharacterCollectionConverter.h"
#include "game/collections/CollectionController.h"
#include "game/collections/PartIMGCollectionConverter.h"
#include "game/flow/AddressableManager.h"
#include "game/flow/AddressablesSelectLoadData.h"
#include "game/foundation/AssetPool.h"

namespace {

// Builds the cells of both grids from one cell asset. For each row a create method looks up the
// sprite and calls its spawn method, which finds or makes the pool kept under the asset key, pops
// an object and passes sprite and row to the converter on it. The converter in turn calls
// SpawnPicture to put the picture into the cell. Init has to run before the create methods, since
// they read the icon atlas it finds. A missing asset or component is logged and costs that cell,
// without ending the loop.
std::shared_ptr<engine::Json> CommonAsset(const std::string& key) {
    AddressableManager* assets = AddressableManager::Instance;
    return assets ? assets->GetAssetByKey<engine::Json>(key) : nullptr;
}

// An atlas of the chosen robot's group, else of the common content.
std::shared_ptr<engine::SpriteAtlas> FindAtlas(const std::string& name) {
    // The robot's own group is asked first, so its atlas wins over one of the same name in the
    // common content. The result is null when neither has it.
    if (AddressablesSelectLoadData* robot = AddressablesSelectLoadData::Instance)
        if (auto atlas = robot->GetAssetByKey<engine::SpriteAtlas>(name)) return atlas;
    if (AddressableManager* common = AddressableManager::Instance)
        return common->GetAssetByKey<engine::SpriteAtlas>(name);
    return nullptr;
}

}  // namespace

void CollectionSpawner::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, spriteAtlasName);
    MARVASK_FIELD(v, cellPoolPrefab);
    MARVASK_FIELD(v, partsCollectionPoolPrefab);
}

// Prepares just the icon atlas; the rows reach the create methods separately. An atlas that is
// already set is kept, so a second call does no new lookup. When none is found the error is logged
// and cells can still be built, without icons.
void CollectionSpawner::Init(const std::vector<CharacterPartsCollectionData>&, const std::vector<CharacterData>&,
                             const CharacterData&) {
    if (!spriteAtlas) spriteAtlas = FindAtlas(spriteAtlasName);
    if (!spriteAtlas) engine::Debug::LogError("CollectionSpawner: no robot icon atlas \"" + spriteAtlasName + "\"");
}

engine::Vector2 CollectionSpawner::PointerWorldPosition() const {
    engine::Camera* main = engine::Camera::main();
    // Without a main camera the pop position is simply the origin.
    if (!main) return engine::Vector2(0.0f);
    engine::Vector3 world =
        main->ScreenToWorldPoint(engine::Vector3(engine::Input::pointerPosition(), main->nearClipPlane));
    return {world.x, world.y};
}

// Builds the picture asset as a child of the cell and returns the Image on its first root. Build
// errors are logged but do not stop it as long as a root was made. Null also comes back when
// nothing was built or the root has no Image, so callers test the result before sizing or tinting.
engine::UI::Image* CollectionSpawner::SpawnPicture(engine::Transform* cell, std::shared_ptr<engine::Sprite> sprite) {
    std::shared_ptr<engine::Json> asset = CommonAsset(kPictureAsset);
    if (!asset) {
        engine::Debug::LogError(std::string("CollectionSpawner: \"") + kPictureAsset + "\" is not loaded");
        return nullptr;
    }
    engine::DocumentResult made = engine::Documents::BuildObject(*asset, cell, kPictureAsset);
    for (const std::string& error : made.errors) engine::Debug::LogError("CollectionSpawner: " + error);
    if (made.roots.empty()) return nullptr;
    auto* picture = made.roots.front()->GetComponent<engine::UI::Image>();
    if (!picture) return nullptr;
    picture->sprite = std::move(sprite);
    // The native size comes from the sprite, so without one the asset's own size stays. It must be
    // set here, before the converters divide sizeDelta to fit their cells.
    if (picture->sprite) picture->SetNativeSize();
    return picture;
}

void CollectionSpawner::CreateCharacterCell(const std::vector<CharacterData>& rows) {
    // Held for the whole loop, because the spawn method receives a plain pointer that does not
    // keep the asset alive.
    std::shared_ptr<engine::Json> asset = CommonAsset(kCellAsset);
    for (const CharacterData& row : rows) {
        std::shared_ptr<engine::Sprite> sprite = spriteAtlas ? spriteAtlas->GetSprite(row.iconName) : nullptr;
        // A missing icon is just noted: the cell is still made, so the robot keeps its name and
        // its tap.
        if (!sprite) engine::Debug::Log("CollectionSpawner: no icon \"" + row.iconName + "\" for " + row.devName);
        CharacterCellSpawn(kCellAsset, asset.get(), PointerWorldPosition(), sprite, row);
    }
}

// Takes one cell from the pool of `assetKey` and fills it for `row`. The asset matters only while
// no pool exists for that key; once there is one, a null asset does no harm.
void CollectionSpawner::CharacterCellSpawn(const std::string& assetKey, const engine::Json* asset,
                                           engine::Vector2 position, std::shared_ptr<engine::Sprite> sprite,
                                           const CharacterData& row) {
    CollectionController* controller = CollectionController::Instance;
    // count is asked first because operator[] alone would insert an empty entry for an unknown
    // key.
    CellPool* pool = cellPools.count(assetKey) ? cellPools[assetKey].get() : nullptr;
    if (!pool && asset) {
        // The pool goes under the controller's robot area, or under the spawner itself when there
        // is no such area.
        engine::Transform* area = controller ? controller->characterviewPort.get() : nullptr;
        pool = Pellix::Util::MakeAssetPool<CellPool>(cellPoolPrefab.get(), area ? area : transform(), assetKey, *asset,
                                                     "CollectionSpawner");
        if (pool) {
            cellPools[assetKey] = pool;
            // The grid scrolls inside the robot area.
            if (auto* scroll = area ? area->gameObject()->GetComponentInParent<engine::UI::ScrollRect>() : nullptr)
                scroll->content = engine::RectTransform::Of(pool->gameObject());
        }
    }
    if (!pool) {
        engine::Debug::LogError("CollectionSpawner: no cell asset \"" + assetKey + "\" is loaded");
        return;
    }
    // Puts the pool's grid layout in place before a cell is popped. It runs for each cell, and a
    // repeat sets the same values again.
    if (auto* setting = pool->GetComponent<CellPoolSetting>()) setting->Init();
    CellObject* object = pool->Pop(position);
    // A failed pop, a lost instance and a missing converter all end as a null cell, so one test
    // below covers the three.
    engine::GameObject* instance = object ? object->instance.get() : nullptr;
    auto* cell = instance ? instance->GetComponent<CharacterCollectionConverter>() : nullptr;
    if (!cell) {
        engine::Debug::LogError("CollectionSpawner: the cell asset has no CharacterCollectionConverter");
        return;
    }
    // The row's id goes into the object's name: id 7 gives "Robot_7".
    instance->name = "Robot_" + std::to_string(row.id);
    cell->Init(std::move(sprite), row);
}

// Spawns one cell per row, with the sprite taken from the robot's piece atlas or, failing that,
// the icon atlas. As with the robots, a row without a picture still gets its cell.
void CollectionSpawner::CreatePartsCell(const std::vector<CharacterPartsCollectionData>& rows,
                                        const CharacterData& robot) {
    std::shared_ptr<engine::Json> asset = CommonAsset(kCellAsset);
    // A robot that names no piece atlas skips the lookup, and its rows go straight to the icon
    // atlas.
    std::shared_ptr<engine::SpriteAtlas> atlas = robot.pieceAtlasName.empty() ? nullptr : FindAtlas(robot.pieceAtlasName);
    for (const CharacterPartsCollectionData& row : rows) {
        std::shared_ptr<engine::Sprite> sprite = atlas ? atlas->GetSprite(row.prefabName) : nullptr;
        // A piece pictured by a robot icon lives in the icon atlas.
        if (!sprite && spriteAtlas) sprite = spriteAtlas->GetSprite(row.prefabName);
        if (!sprite) engine::Debug::Log("CollectionSpawner: no picture \"" + row.prefabName + "\" for a parts cell");
        PartsCellSpawn(kCellAsset, asset.get(), PointerWorldPosition(), sprite, row);
    }
}

// Works like CharacterCellSpawn but keeps its pools in a map of its own, so the two grids never
// share a pool although both use the same asset key. It also hands the finished cell to the
// controller for later repaints.
void CollectionSpawner::PartsCellSpawn(const std::string& assetKey, const engine::Json* asset,
                                       engine::Vector2 position, std::shared_ptr<engine::Sprite> sprite,
                                       const CharacterPartsCollectionData& row) {
    CollectionController* controller = CollectionController::Instance;
    engine::UI::ScrollRect* scroll = controller ? controller->partsviewPort.get() : nullptr;
    PartsCollectionPool* pool = partsCollectionPools.count(assetKey) ? partsCollectionPools[assetKey].get() : nullptr;
    if (!pool && asset) {
        engine::Transform* area = transform();
        // The parent is the scroll's viewport if it has one, else the scroll itself; without a
        // scroll it stays the spawner.
        if (scroll) area = scroll->viewport != nullptr ? scroll->viewport->transform() : scroll->transform();
        pool = Pellix::Util::MakeAssetPool<PartsCollectionPool>(partsCollectionPoolPrefab.get(), area, assetKey, *asset,
                                                                "CollectionSpawner");
        if (pool) partsCollectionPools[assetKey] = pool;
    }
    if (!pool) {
        engine::Debug::LogError("CollectionSpawner: no cell asset \"" + assetKey + "\" is loaded");
        return;
    }
    PartsCollectionObject* object = pool->Pop(position);
    engine::GameObject* instance = object ? object->instance.get() : nullptr;
    auto* cell = instance ? instance->GetComponent<PartIMGCollectionConverter>() : nullptr;
    if (!cell) {
        engine::Debug::LogError("CollectionSpawner: the cell asset has no PartIMGCollectionConverter");
        return;
    }
    instance->name = "Parts_" + std::to_string(row.itemId);
    cell->Init(std::move(sprite), row);
    // Makes the pool's object the part that scrolls. This is set again with each cell, not just
    // when the pool is made.
    if (scroll) scroll->content = engine::RectTransform::Of(pool->gameObject());
    // CheckPartsCollection reaches cells through this list alone, so a cell left out would miss
    // the repaint on opening.
    if (controller) controller->partIMGCollectionConverters.emplace_back(cell);
}
