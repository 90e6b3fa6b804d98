// The collections view: the grid of every robot (bright when its collection item is owned) and the
// grid of the current robot's parts collection. The hub's collections button opens it; the grids
// are built the first time it opens and follow ownership afterwards.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "game/collections/CollectionSpawner.h"
#include "game/collections/PartIMGCollectionConverter.h"
#include "game/data/DataRecords.h"
#include "game/foundation/Singleton.h"

class CollectionController : public Pellix::Util::Singleton<CollectionController> {
public:
    engine::Ref<CollectionSpawner> collectionSpawner;
    std::vector<CharacterData> characterDatas;
    CharacterData characterData;  // the current robot (Statics::CharacterId)
    std::vector<CharacterPartsCollectionData> characterPartsCollectionDatas;
    engine::Ref<engine::UI::ScrollRect> partsviewPort;
    engine::Ref<engine::Transform> characterviewPort;
    // The view shown by Open and hidden by Close, and the parts area, shown while there are parts.
    engine::Ref<engine::GameObject> viewRoot;
    engine::Ref<engine::GameObject> partsArea;

    const std::vector<engine::Ref<PartIMGCollectionConverter>>& PartIMGCollectionConverters() const {
        return partIMGCollectionConverters;
    }
    std::vector<engine::Ref<PartIMGCollectionConverter>> partIMGCollectionConverters;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    // Reads the rows of the view and hands them to the spawner.
    void Init();
    // Re-applies the owned tint of every parts cell.
    void CheckPartsCollection();

    // The collections button: shows the view, building its grids the first time.
    void Open();
    void Close();
    bool IsBuilt() const { return built_; }

private:
    bool built_ = false;
};
