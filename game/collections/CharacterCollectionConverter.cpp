// The robot cell: picture size and tint, name, and its tap.
#include "game/collections/CharacterCollectionConverter.h"

#include "engine/core/GameObject.h"
#include "game/collections/CollectionSpawner.h"
#include "game/data/UserManager.h"
#include "game/ui/PopupManager.h"

// Turns a pooled cell into one robot's entry: Init keeps the row, replaces the picture, sizes and
// tints it, sets the name and binds the tap. Awake fetches the Image and Button that Init and
// ClickEvent work on, so it has to come first; either may be absent and is then skipped. Between
// OnEnable and OnDisable the cell listens for ownership changes and repaints when its own item is
// named.
void CharacterCollectionConverter::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, nameText);
}

void CharacterCollectionConverter::Awake() {
    rectTransform = engine::RectTransform::Of(gameObject());
    image = GetComponent<engine::UI::Image>();
    button = GetComponent<engine::UI::Button>();
}

void CharacterCollectionConverter::OnEnable() {
    UserManager::OnUserCharacterCollectionChanged.Add(this, &CharacterCollectionConverter::HandlerCollectionChanged);
}

void CharacterCollectionConverter::OnDisable() {
    UserManager::OnUserCharacterCollectionChanged.Remove(this, &CharacterCollectionConverter::HandlerCollectionChanged);
}

void CharacterCollectionConverter::Init(std::shared_ptr<engine::Sprite> sprite, const CharacterData& row) {
    characterData = row;
    transform()->SetLocalRotation(engine::Quat::identity());
    if (image) image->SetEnabled(false);
    // Init may run again on the same cell; without this the earlier picture would stay beside the
    // new one.
    if (picture_ != nullptr) engine::Object::Destroy(picture_->gameObject());
    picture_ = CollectionSpawner::SpawnPicture(transform(), std::move(sprite));
    if (engine::UI::Image* picture = picture_.get()) {
        engine::RectTransform* rt = engine::RectTransform::Of(picture->gameObject());
        engine::Vector2 size = rt->sizeDelta / 1.5f;
        // One further step down, not a clamp: a picture 600 high becomes 400, is over 300 and ends
        // at 320, while one 450 high becomes 300 and stays there. Dividing both axes keeps the
        // proportions.
        if (size.y > 300.0f) size /= 1.25f;
        rt->sizeDelta = size;
    }
    ApplyOwnership();
    if (engine::UI::Text* name = nameText.get()) {
        // The name in the current language, on a plate at the cell's foot.
        name->gameObject()->SetActive(true);
        engine::RectTransform* rt = engine::RectTransform::Of(name->gameObject());
        rt->sizeDelta = {100, 50};
        rt->anchoredPosition = {0, -130};
        name->fontSize = 28;
        engine::UI::LocalizedText::SetTermOn(*name, row.devName);
    }
    ClickEvent();
}

void CharacterCollectionConverter::ApplyOwnership() {
    UserManager* user = UserManager::Instance;
    // With no UserManager the robot counts as not owned and is drawn faint.
    bool owned = user && user->IsHaveCharacterCollection(characterData.itemId);
    if (engine::UI::Image* picture = picture_.get()) picture->color = {1, 1, 1, owned ? kOwnedAlpha : kMissingAlpha};
}

void CharacterCollectionConverter::HandlerCollectionChanged(int itemId) {
    // A cell whose row has id 0 ignores the event, even if the item ids match.
    if (itemId == characterData.itemId && characterData.id != 0) ApplyOwnership();
}

void CharacterCollectionConverter::ClickEvent() {
    if (!button) return;
    // Earlier listeners go first, so a cell set up twice still opens one popup per tap.
    button->onClick.RemoveAllListeners();
    // The id is copied into the listener, which therefore needs nothing from this cell when the
    // tap comes.
    int characterId = characterData.id;
    button->onClick.AddListener([characterId] {
        if (PopupManager* popups = PopupManager::Instance) popups->ShowcharacterBuySelectPopup(characterId);
    });
}
