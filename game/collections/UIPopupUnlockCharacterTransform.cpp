// UIPopupUnlockCharacterTransform: the transform notice.
#include "game/collections/UIPopupUnlockCharacterTransform.h"

#include "engine/core/Debug.h"
#include "engine/core/Document.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"
#include "game/flow/AddressableManager.h"
#include "game/playmode/PlayModeManager.h"
#include "game/playmode/PlayerInputs.h"
#include "game/playmode/UIVirtualButton.h"
#include "game/ui/UIPopupBehaviour.h"

// Prepares the transform notice in one pass: Init finds the popup on the same object, fills in
// heading and icon, then leaves a callback in the popup's action. When that callback runs,
// AddAction writes the key "Transform" into the PlayerInputs of the character PlayModeManager
// holds. Missing objects are skipped step by step, so a notice without an icon still gets its
// heading and its callback.
void UIPopupUnlockCharacterTransform::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, congratulateText);
    MARVASK_FIELD(v, icon);
    MARVASK_FIELD(v, conformButton);
    MARVASK_FIELD(v, uipopupBehaviour);
}

void UIPopupUnlockCharacterTransform::Init(int characterId) {
    // Must come before SetAction, which does nothing while this reference is empty.
    uipopupBehaviour = GetComponent<UIPopupBehaviour>();
    SetUI(characterId);
    SetAction();
}

void UIPopupUnlockCharacterTransform::SetUI(int characterId) {
    if (congratulateText) congratulateText->SetTerm("Congratulate");
    if (!icon) return;
    CharacterData row;
    if (DataManager* data = DataManager::Instance.get())
        row = data->GetCharacterDataByAllId(characterId, Statics::CharacterModeId);
    // An atlas that is already set is kept; the asset manager is asked only when there is none.
    if (!icon->spriteAtlas)
        if (AddressableManager* assets = AddressableManager::Instance.get())
            icon->spriteAtlas = assets->GetAssetByKey<engine::SpriteAtlas>(UIVirtualButton::buttonAtlasName);
    icon->SetIconName(row.transformSpriteN);
    if (auto* rect = icon->GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = engine::Vector2(0, 20);
        rect->sizeDelta = engine::Vector2(250, 250);
    }
}

void UIPopupUnlockCharacterTransform::SetAction() {
    if (!uipopupBehaviour) return;
    // The callback holds a Ref and tests it when it runs, because the notice may be gone by then.
    engine::Ref<UIPopupUnlockCharacterTransform> self = this;
    uipopupBehaviour->action = [self] {
        if (self) self->AddAction();
    };
}

void UIPopupUnlockCharacterTransform::AddAction() {
    PlayModeManager* manager = PlayModeManager::Instance.get();
    engine::GameObject* character = manager ? manager->character.get() : nullptr;
    // Without a manager, a character or its inputs no key is set, but the log line is still
    // written.
    if (PlayerInputs* inputs = character ? character->GetComponent<PlayerInputs>() : nullptr) inputs->key = "Transform";
    engine::Debug::Log("Transform");
}
