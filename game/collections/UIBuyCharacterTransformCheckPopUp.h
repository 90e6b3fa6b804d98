// UIBuyCharacterTransformCheckPopUp: the confirmation that unlocks a transform without an
// advertisement; the unlock happens when the popup is hidden.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "game/flow/UiWidgets.h"
#include "game/ui/PopupContracts.h"

class UIPopupBehaviour;

class UIBuyCharacterTransformCheckPopUp : public engine::Behaviour,
                                          public IPopupInit<PopupType::BuyTransform, int> {
public:
    engine::Ref<engine::UI::LocalizedText> infoText;
    engine::Ref<engine::UI::Button> conformButton;
    engine::Ref<UIPopupBehaviour> uipopupBehaviour;
    int transformId = 0;

    void Fields(engine::FieldVisitor& v) override;
    void Init(int id) override;
    // The hide action: grants the transform and opens its notice.
    void AddAction();
};
