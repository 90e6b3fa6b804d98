// The robot purchase popup.
#include "game/collections/UIBuyCharacterPopUp.h"

#include "game/collections/UIPopupUnlockCharacter.h"
#include "game/data/DataManager.h"
#include "game/flow/AddressableManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopupBehaviour.h"

// Offers one robot for purchase and buys it as the popup hides, provided Confirm was called. Init
// loads the robot's row, fills the widgets and installs Buy as the action of the parent
// UIPopupBehaviour. Confirm raises isConfirmed and hides the popup; Buy uses up that flag and
// starts the purchase button, whose result reaches Purchased.
void UIBuyCharacterPopUp::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, uiCharacterPurchaseButton);
    MARVASK_FIELD(v, infoText);
    MARVASK_FIELD(v, conformButton);
    MARVASK_FIELD(v, icon);
    MARVASK_FIELD(v, nameText);
}

void UIBuyCharacterPopUp::Methods(engine::MethodTable& t) {
    t.Add("Confirm", &UIBuyCharacterPopUp::Confirm);
}

void UIBuyCharacterPopUp::Init(int id) {
    characterId = id;
    uiPopupBehaviour = GetComponentInParent<UIPopupBehaviour>();
    // Cleared on each showing, so an old confirmation cannot buy the robot shown now.
    isConfirmed = false;
    SetUI();
    SetAction();
}

void UIBuyCharacterPopUp::SetUI() {
    DataManager* data = DataManager::Instance.get();
    characterData = data ? data->GetCharacterDataById(characterId) : CharacterData{};
    if (uiCharacterPurchaseButton) uiCharacterPurchaseButton->SetData(characterData);
    if (infoText) infoText->SetTerm("BuyMessage");
    if (nameText) nameText->SetTerm(characterData.devName);
    if (icon) {
        // The atlas is fetched once and kept; later showings change just the icon name.
        if (!icon->spriteAtlas)
            if (AddressableManager* assets = AddressableManager::Instance.get())
                icon->spriteAtlas = assets->GetAssetByKey<engine::SpriteAtlas>(UIPopupUnlockCharacter::iconAtlasName);
        icon->SetIconName(characterData.iconName);
    }
}

void UIBuyCharacterPopUp::SetAction() {
    if (!uiPopupBehaviour) return;
    // The action may run after this popup is gone, so it holds a Ref and tests it instead of using
    // `this`.
    engine::Ref<UIBuyCharacterPopUp> self(this);
    uiPopupBehaviour->action = [self] {
        if (self) self->Buy();
    };
}

void UIBuyCharacterPopUp::Buy() {
    // Hiding without Confirm ends here, with nothing bought.
    if (!isConfirmed) return;
    // Lowered before the purchase starts, so one confirmation gives at most one purchase even if
    // the action runs again.
    isConfirmed = false;
    engine::Ref<UIBuyCharacterPopUp> self(this);
    if (!uiCharacterPurchaseButton) {
        // A missing purchase button is treated as a failed purchase, which closes the popups.
        Purchased(false);
        return;
    }
    uiCharacterPurchaseButton->Buy([self](bool isSuccess) {
        if (self) self->Purchased(isSuccess);
    });
}

void UIBuyCharacterPopUp::Purchased(bool isSuccess) {
    // The popup is hiding already (the purchase is its hide action), so it stays ready for reuse.
    if (isSuccess) {
        if (PopupManager* popups = PopupManager::Instance.get()) popups->ShowUnlockCharacter(characterData);
        return;
    }
    UIManager::CloseAllPopup();
}

void UIBuyCharacterPopUp::Confirm() {
    // Raised before Hide, because the hide action reads it.
    isConfirmed = true;
    if (uiPopupBehaviour) uiPopupBehaviour->Hide();
}
