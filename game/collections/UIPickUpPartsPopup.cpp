// The pick-up notice: its line, the all-parts check and the fade.
#include "game/collections/UIPickUpPartsPopup.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/loc/Localization.h"
#include "engine/render/Sprite.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/data/UserManager.h"
#include "game/flow/AddressableManager.h"
#include "game/playmode/PlayModeManager.h"
#include "game/ui/UIPopupBehaviour.h"

// Shows one of two lines for a picked-up item, then fades it out and hides the popup. Awake
// records the drawn opacity of both lines, Init picks and fills the line, and ChangeColor starts
// the coroutine that lowers the shared time value. SetAlpha scales the recorded opacities by that
// value, so Awake has to run before the first fade.
void UIPickUpPartsPopup::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, cointText);
    MARVASK_FIELD(v, partsText);
    MARVASK_FIELD(v, time);
    MARVASK_FIELD(v, partsImage);
    MARVASK_FIELD(v, coinLine);
    MARVASK_FIELD(v, partsLine);
}

// Falls back to the text's own object when no line is set, and to null when there is no text
// either.
engine::GameObject* UIPickUpPartsPopup::LineOf(engine::UI::Text* text, const engine::Ref<engine::GameObject>& line) const {
    if (line) return line.get();
    return text ? text->gameObject() : nullptr;
}

void UIPickUpPartsPopup::Awake() {
    faded.clear();
    for (engine::GameObject* line : {LineOf(cointText.get(), coinLine), LineOf(partsText.get(), partsLine)}) {
        if (!line) continue;
        // True takes in inactive children as well, since a line may be hidden when this runs.
        for (engine::UI::Graphic* g : line->GetComponentsInChildren<engine::UI::Graphic>(true))
            faded.emplace_back(g, g->color.a);
    }
}

std::string UIPickUpPartsPopup::Message(const ItemData& item) {
    // The two translations are joined with nothing between them, so any space must be part of the
    // translated text.
    return engine::Localization::GetTranslation(item.devName) + engine::Localization::GetTranslation(kMessageTerm);
}

void UIPickUpPartsPopup::Init(ItemData item) {
    // Item type 0 is the coin line; every other type uses the parts line and its picture.
    bool coin = item.itemType == 0;
    engine::UI::Text* shown = coin ? cointText.get() : partsText.get();
    if (engine::GameObject* hidden = coin ? LineOf(partsText.get(), partsLine) : LineOf(cointText.get(), coinLine))
        hidden->SetActive(false);
    if (engine::GameObject* line = coin ? LineOf(cointText.get(), coinLine) : LineOf(partsText.get(), partsLine))
        line->SetActive(true);
    if (shown) {
        // The text may be switched off on its own inside its line, so it is turned on separately.
        shown->gameObject()->SetActive(true);
        shown->text = Message(item);
    }
    if (!coin) ShowPartsPicture(item);

    DataManager* data = DataManager::Instance.get();
    UserManager* user = UserManager::Instance.get();
    if (data && user) {
        size_t owned = 0;
        // Counts catalogue rows the player owns. Init grants nothing, so the new piece counts only
        // if it was added before this call.
        for (const CharacterPartsCollectionData& row : data->CharacterPartsCollectionDatas())
            if (user->IsHavePartsCollection(row.itemId)) ++owned;
        // An empty catalogue would match 0 owned with 0 rows and pass as complete.
        if (!data->CharacterPartsCollectionDatas().empty() && owned == data->CharacterPartsCollectionDatas().size()) {
            if (PlayModeManager* play = PlayModeManager::Instance.get()) play->CheckTransformBtn();
            engine::Debug::Log("기능을 열어볼까?");
        }
    }
    ChangeColor();
}

void UIPickUpPartsPopup::ShowPartsPicture(const ItemData& item) {
    if (!partsImage) return;
    // A parts piece is named after its picture in the played robot's part atlas.
    DataManager* data = DataManager::Instance.get();
    AddressableManager* assets = AddressableManager::Instance.get();
    std::shared_ptr<engine::SpriteAtlas> atlas;
    if (data && assets)
        atlas = assets->GetAssetByKey<engine::SpriteAtlas>(data->GetCharacterDataById(Statics::CharacterId).pieceAtlasName);
    partsImage->sprite = atlas ? atlas->GetSprite(item.devName) : nullptr;
    // With no atlas or no matching sprite the picture is hidden rather than drawn empty.
    partsImage->gameObject()->SetActive(partsImage->sprite != nullptr);
}

void UIPickUpPartsPopup::SetAlpha(float alpha) {
    // Each text fades with its line: the plate and the picture beside it.
    for (auto& [graphic, opaque] : faded)
        if (graphic) graphic->color.a = opaque * alpha;
}

void UIPickUpPartsPopup::ChangeColor() {
    // A fade still running would lower the same time value too, and the notice would vanish twice
    // as fast.
    StopAllCoroutines();
    time = 1.0f;
    SetAlpha(time);
    StartCoroutine(IChangeColor());
}

engine::Coroutine UIPickUpPartsPopup::IChangeColor() {
    while (time > 0.0f) {
        // Half a unit per second takes time from 1 to 0 in two seconds.
        time -= engine::Time::deltaTime() * 0.5f;
        // The last step can overshoot, for example 0.01 - 0.02, so a negative value is drawn as 0.
        SetAlpha(time > 0.0f ? time : 0.0f);
        // Only this notice closes: another popup opening meanwhile stays.
        if (time <= 0.0f) {
            if (auto* popup = GetComponentInParent<UIPopupBehaviour>()) popup->Hide();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}
