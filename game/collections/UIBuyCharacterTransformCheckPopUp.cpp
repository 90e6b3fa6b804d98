// UIBuyCharacterTransformCheckPopUp: the transform confirmation.
#include "game/collections/UIBuyCharacterTransformCheckPopUp.h"

#include "engine/core/Document.h"
#include "game/data/UserManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIPopupBehaviour.h"

// Grants a transform through the popup's hide action instead of a button listener. Init stores the
// id and hands AddAction to the UIPopupBehaviour on the same object; AddAction later adds the
// transform to the player and opens its notice.
void UIBuyCharacterTransformCheckPopUp::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, infoText);
    MARVASK_FIELD(v, conformButton);
    MARVASK_FIELD(v, uipopupBehaviour);
    MARVASK_FIELD(v, transformId);
}

void UIBuyCharacterTransformCheckPopUp::Init(int id) {
    uipopupBehaviour = GetComponent<UIPopupBehaviour>();
    if (infoText) infoText->SetTerm("GetTransform");
    transformId = id;
    if (!uipopupBehaviour) return;
    engine::Ref<UIBuyCharacterTransformCheckPopUp> self = this;
    // AddAction reads transformId when it runs, so after a second Init it grants the newer id.
    uipopupBehaviour->action = [self] {
        if (self) self->AddAction();
    };
}

void UIBuyCharacterTransformCheckPopUp::AddAction() {
    if (UserManager* user = UserManager::Instance.get()) user->AddCharacterTransform(transformId);
    if (PopupManager* popups = PopupManager::Instance.get()) popups->ShowUnlockCharacterTransform(transformId);
}
