// The parts cell: picture size and tint.
#include "game/collections/PartIMGCollectionConverter.h"

#include "engine/core/GameObject.h"
#include "game/collections/CharacterCollectionConverter.h"
#include "game/collections/CollectionSpawner.h"
#include "game/data/UserManager.h"

// Fills a parts cell with the picture of one piece and tints it by ownership. Init keeps the row,
// replaces the picture and ends with Check, which does the tinting. Check runs again when the
// change event names this piece while the cell is enabled, and from the controller whenever the
// view opens. Awake has to run before Init, or the cell's own Image would not be found and
// switched off.
void PartIMGCollectionConverter::Awake() {
    rectTransform = engine::RectTransform::Of(gameObject());
    image = GetComponent<engine::UI::Image>();
}

void PartIMGCollectionConverter::OnEnable() {
    UserManager::OnUserPartsCollectionChanged.Add(this, &PartIMGCollectionConverter::HandlerPartsCollectionChanged);
}

void PartIMGCollectionConverter::OnDisable() {
    UserManager::OnUserPartsCollectionChanged.Remove(this, &PartIMGCollectionConverter::HandlerPartsCollectionChanged);
}

void PartIMGCollectionConverter::Init(std::shared_ptr<engine::Sprite> sprite, const CharacterPartsCollectionData& row) {
    transform()->SetLocalRotation(engine::Quat::identity());
    if (image) image->SetEnabled(false);
    // Must be stored before Check at the end, which takes the item id from it.
    characterPartsCollectionData = row;
    if (partsImage != nullptr) engine::Object::Destroy(partsImage->gameObject());
    partsImage = CollectionSpawner::SpawnPicture(transform(), std::move(sprite));
    if (engine::UI::Image* picture = partsImage.get()) {
        engine::RectTransform* rt = engine::RectTransform::Of(picture->gameObject());
        engine::Vector2 size = rt->sizeDelta / 3.0f;
        // A 600 by 300 picture becomes 200 by 100 and, being over 90, is halved to 100 by 50; a
        // 240 by 240 one becomes 80 by 80 and stays. The halving happens once.
        if (size.x > 90.0f || size.y > 90.0f) size /= 2.0f;
        rt->sizeDelta = size;
    }
    Check();
}

void PartIMGCollectionConverter::Check() {
    UserManager* user = UserManager::Instance;
    bool owned = user && user->IsHavePartsCollection(characterPartsCollectionData.itemId);
    if (engine::UI::Image* picture = partsImage.get())
        picture->color = {1, 1, 1,
                          owned ? CharacterCollectionConverter::kOwnedAlpha : CharacterCollectionConverter::kMissingAlpha};
}

void PartIMGCollectionConverter::HandlerPartsCollectionChanged(int partsId) {
    // A change for id 0 is ignored, even if the stored item id is 0 as well.
    if (partsId == characterPartsCollectionData.itemId && partsId != 0) Check();
}
