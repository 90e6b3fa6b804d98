// The collections view's rows, its opening and its refresh.
#include "game/collections/CollectionController.h"

#include "engine/core/Debug.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"

// Gathers the rows of the collections view, has the spawner build both grids once, and shows or
// hides the view. The first Open runs Init before the two create calls, because they need the rows
// and the icon atlas that Init prepares. The spawner adds the parts cells it makes to
// partIMGCollectionConverters, and CheckPartsCollection walks that list to repaint them. Later
// opens keep the cells and refresh just the parts tint and the layout.
void CollectionController::Fields(engine::FieldVisitor& v) {
    Singleton<CollectionController>::Fields(v);
    MARVASK_FIELD(v, collectionSpawner);
    MARVASK_FIELD(v, partsviewPort);
    MARVASK_FIELD(v, characterviewPort);
    MARVASK_FIELD(v, viewRoot);
    MARVASK_FIELD(v, partsArea);
}

void CollectionController::Methods(engine::MethodTable& t) {
    t.Add("Init", &CollectionController::Init);
    t.Add("CheckPartsCollection", &CollectionController::CheckPartsCollection);
    t.Add("Open", &CollectionController::Open);
    t.Add("Close", &CollectionController::Close);
}

void CollectionController::Init() {
    // The spawner appends to this list while it builds the parts grid, so it has to start empty.
    partIMGCollectionConverters.clear();
    DataManager* data = DataManager::Instance;
    characterDatas = data ? data->CharacterDatas() : std::vector<CharacterData>{};
    // Stays a default row when no robot has the current id, or when there is no DataManager.
    characterData = {};
    for (const CharacterData& row : characterDatas) {
        if (row.id == Statics::CharacterId) {
            characterData = row;
            break;
        }
    }
    characterPartsCollectionDatas = data ? data->GetPartsCollectionDataByCharacterId(Statics::CharacterId)
                                         : std::vector<CharacterPartsCollectionData>{};
    if (collectionSpawner)
        collectionSpawner->Init(characterPartsCollectionDatas, characterDatas, characterData);
    else
        engine::Debug::LogError("CollectionController: no CollectionSpawner");
}

void CollectionController::CheckPartsCollection() {
    for (const auto& cell : partIMGCollectionConverters)
        if (cell != nullptr) cell->Check();
}

void CollectionController::Open() {
    if (viewRoot) viewRoot->SetActive(true);
    if (!built_) {
        built_ = true;
        Init();
        if (collectionSpawner) {
            collectionSpawner->CreateCharacterCell(characterDatas);
            collectionSpawner->CreatePartsCell(characterPartsCollectionDatas, characterData);
        }
    }
    // Runs on each opening, so parts cells also catch ownership changes that came while they were
    // disabled and not listening.
    CheckPartsCollection();
    const bool partsShown = !characterPartsCollectionDatas.empty();
    if (partsArea) partsArea->SetActive(partsShown);
    // Without parts the robot grid takes the view down to its foot.
    engine::UI::ScrollRect* robots =
        characterviewPort ? characterviewPort->gameObject()->GetComponentInParent<engine::UI::ScrollRect>() : nullptr;
    engine::RectTransform* area = robots ? engine::RectTransform::Of(robots->gameObject()) : nullptr;
    engine::RectTransform* parts = partsArea ? engine::RectTransform::Of(partsArea.get()) : nullptr;
    // Moves just the lower edge and keeps x. If the parts area's offsetMax().y is 400, the robot
    // area's lower offset becomes 400 and leaves room for the parts; with no parts it becomes 0.
    if (area && parts) area->SetOffsetMin({area->offsetMin().x, partsShown ? parts->offsetMax().y : 0.0f});
}

void CollectionController::Close() {
    if (viewRoot) viewRoot->SetActive(false);
}
