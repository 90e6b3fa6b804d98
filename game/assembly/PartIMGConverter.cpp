// Tray cells: picture, sizes, touch area, lock, greying and the unlock offer.
#include "game/assembly/PartIMGConverter.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/loc/Localization.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataManager.h"
#include "game/data/UserManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIPopupAd.h"

// Fills a pooled tray cell with one part's picture and keeps its lock state in step with what the
// player owns. Init sizes the picture and touch area, then SetLocked applies the grey tint, lock
// icon and click handler. A click on a locked cell leads through a popup to an ad, and a
// successful ad adds the part to the user's data. The cell does not unlock itself in that path; it
// redraws when the user manager's change event names its part id.
void PartIMGConverter::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, partId);
    MARVASK_FIELD(v, assemblyPartSettings);
    MARVASK_FIELD(v, characterPieceIMGItem);
    MARVASK_FIELD(v, partsImage);
    MARVASK_FIELD(v, lockImage);
}

void PartIMGConverter::Awake() {
    image = GetComponent<engine::UI::Image>();
    button = GetComponent<widgets::Button>();
    if (!characterPieceIMGItem) characterPieceIMGItem = GetComponent<CharacterPieceIMGItem>();
}

// The flag stops a repeated enable from registering the handler twice. OnDisable clears it, so the
// next enable subscribes again.
void PartIMGConverter::OnEnable() {
    if (subscribed) return;
    UserManager::OnUserAssemblyPartChanged.Add(this,
                                               &PartIMGConverter::HandlerUserAssemblyCharacterPartAdded);
    subscribed = true;
}

void PartIMGConverter::OnDisable() {
    UserManager::OnUserAssemblyPartChanged.Remove(this,
                                                  &PartIMGConverter::HandlerUserAssemblyCharacterPartAdded);
    subscribed = false;
}

// A part with useAd 0 belongs to everyone. For the others, a missing user manager counts as not
// owned, so the cell shows as locked.
bool PartIMGConverter::IsOwned(const CharacterPieceData& row) {
    if (row.useAd == 0) return true;
    UserManager* user = UserManager::Instance.get();
    return user && user->IsHavePiece(row.id);
}

// With a panel 400 wide, a 600x300 picture gets a 450x225 background; as that is still too wide,
// the picture itself drops to 300x150. A 500x200 picture uses 375x150 for both, one 200 wide keeps
// its size, and an 80x80 one grows to 120x120. A width of exactly 110 is also enlarged. A panel
// width of 0 sends any picture through the first branch.
PartIMGConverter::Sizes PartIMGConverter::SizesFor(engine::Vector2 native, float panelWidth) {
    float w = native.x;
    if (w >= panelWidth) {
        engine::Vector2 background = native * 0.75f;
        return {background, background.x > panelWidth ? native * 0.5f : background};
    }
    if (w > 110.0f) return {native, native};
    return {native * 1.5f, native * 1.5f};
}

void PartIMGConverter::Init(const CharacterPieceData& row, engine::GameObject* panel) {
    // The button stays off while the cell is refilled; SetLocked at the end turns it on again only
    // for a locked part.
    if (button) button->SetEnabled(false);
    characterPieceData = row;
    partId = row.id;

    CharacterData robot;
    if (DataManager* data = DataManager::Instance.get()) robot = data->GetCharacterDataById(row.characterId);
    std::shared_ptr<engine::SpriteAtlas> atlas = assemblyPartSettings.GetAtlas(robot.pieceAtlasName);
    if (!atlas)
        engine::Debug::Log("PartIMGConverter: no part atlas \"" + robot.pieceAtlasName + "\" for part " +
                           std::to_string(row.id));
    engine::Vector2 native(0.0f);
    if (partsImage) {
        partsImage->sprite = atlas ? atlas->GetSprite(row.spriteName) : nullptr;
        // The native size has to be restored before it is read, because a reused cell still
        // carries the scaled size of its previous picture.
        partsImage->SetNativeSize();
        if (auto* rt = engine::RectTransform::Of(partsImage->gameObject())) native = rt->sizeDelta;
    }

    float panelWidth = 0.0f;
    if (auto* rt = panel ? engine::RectTransform::Of(panel) : nullptr) panelWidth = rt->rect().width;
    Sizes sizes = SizesFor(native, panelWidth);
    if (auto* rt = engine::RectTransform::Of(gameObject())) rt->sizeDelta = sizes.image;
    if (partsImage)
        if (auto* rt = engine::RectTransform::Of(partsImage->gameObject())) rt->sizeDelta = sizes.partsImage;

    // The drag's ray must meet this area: the full tray width, 100 taller than the picture.
    if (auto* box = GetComponent<engine::BoxCollider>())
        box->size = {panelWidth, sizes.partsImage.y + 100.0f, 0.0f};

    bool locked = !IsOwned(row);
    if (lockImage) {
        lockImage->gameObject()->SetActive(locked);
        lockImage->SetNativeSize();
        if (auto* rt = engine::RectTransform::Of(lockImage->gameObject())) {
            // The lock has a fixed size and scale whatever its sprite's native size is.
            rt->sizeDelta = {200.0f, 200.0f};
            rt->transform()->SetLocalScale(engine::Vector3(1.0f));
        }
    }
    // A pooled cell may have shown a locked part before: an owned part is never grey.
    SetLocked(row, locked);
}

void PartIMGConverter::SetLocked(const CharacterPieceData& row, bool locked) {
    if (lockImage) lockImage->gameObject()->SetActive(locked);
    if (button) button->SetEnabled(locked);
    if (!locked) {
        if (partsImage) partsImage->color = engine::Color(1, 1, 1, 1);
        return;
    }
    if (partsImage) partsImage->color = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    if (button) {
        // Init and Refresh can both come here for the same cell, so old listeners are dropped
        // first. Otherwise one click would open several offers, possibly for a part the cell
        // showed before.
        button->onClick.RemoveAllListeners();
        engine::Ref<PartIMGConverter> self(this);
        button->onClick.AddListener([self, row] {
            if (PartIMGConverter* cell = self.get()) cell->CheckBuyAssemblyPart(row);
        });
    }
}

void PartIMGConverter::Hide() {
    if (!characterPieceIMGItem) characterPieceIMGItem = GetComponent<CharacterPieceIMGItem>();
    if (characterPieceIMGItem) characterPieceIMGItem->Hide();
}

void PartIMGConverter::Refresh(const CharacterPieceData& row) {
    SetLocked(row, !IsOwned(row));
}

// A change to one part reaches all subscribed cells; only the cell showing that id redraws, using
// the row kept by Init.
void PartIMGConverter::HandlerUserAssemblyCharacterPartAdded(int chracterPieceId) {
    if (chracterPieceId == partId) Refresh(characterPieceData);
}

void PartIMGConverter::CheckBuyAssemblyPart(const CharacterPieceData& row) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->SFXPlay(SfxType::ClickButton);
    PopupManager* popups = PopupManager::Instance.get();
    if (!popups) return;
    // The cell can disappear while the popup is open, so the handler holds a reference it can test
    // rather than a bare pointer. If the cell is gone, the ad is still shown from the copied row;
    // that call has no captured object, so ShowPartAd must remain static.
    engine::Ref<PartIMGConverter> self(this);
    PopupAdSetting setting;
    setting.message = engine::Localization::GetTranslation("GetAssemblyPart");
    setting.yesEvent = [self, row] {
        if (PartIMGConverter* cell = self.get())
            cell->GetPart(row);
        else
            ShowPartAd(row);
    };
    popups->ShowAd(std::move(setting));
}

void PartIMGConverter::GetPart(const CharacterPieceData& row) {
    ShowPartAd(row);
}

void PartIMGConverter::ShowPartAd(const CharacterPieceData& row, std::function<void()> afterUnlock) {
    Pellix::Ad::AdsManager* ads = Pellix::Ad::AdsManager::Instance.get();
    if (!ads) {
        engine::Debug::LogError("PartIMGConverter: no ads manager to unlock part " + std::to_string(row.id));
        return;
    }
    // The row and follow-up are captured by value because the result can arrive after this method
    // has returned. Any state other than Success unlocks nothing and skips the follow-up, which
    // may also be empty.
    ads->Show(row.adUnitId, [row, afterUnlock](Pellix::Ad::AdCallbackState state) {
        if (state != Pellix::Ad::AdCallbackState::Success) return;
        if (PopupManager* popups = PopupManager::Instance.get()) popups->ShowUnlockAssemblyPart(row);
        if (UserManager* user = UserManager::Instance.get()) user->AddPiece(row.id);
        if (afterUnlock) afterUnlock();
    });
}
