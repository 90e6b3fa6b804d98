// UIBuyCharacterPopUp: the purchase of a robot with coins: the robot, its price on the purchase
// button, and the purchase when the child confirms (then the robot's unlock notice).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "game/collections/UICharacterPurchaseButton.h"
#include "game/data/DataRecords.h"
#include "game/flow/UiWidgets.h"
#include "game/ui/PopupContracts.h"
#include "game/ui/UIIcon.h"

class UIPopupBehaviour;

class UIBuyCharacterPopUp : public engine::Behaviour, public IPopupInit<PopupType::Check, int> {
public:
    engine::Ref<UICharacterPurchaseButton> uiCharacterPurchaseButton;
    engine::Ref<engine::UI::LocalizedText> infoText;
    engine::Ref<engine::UI::Button> conformButton;
    CharacterData characterData;
    engine::Ref<UIPopupBehaviour> uiPopupBehaviour;
    int characterId = 0;
    // The robot's icon and name.
    engine::Ref<UIIcon> icon;
    engine::Ref<engine::UI::LocalizedText> nameText;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    void Init(int id) override;
    void SetUI();
    // The popup's hide action becomes Buy().
    void SetAction();
    // The purchase, run when the popup hides after the child confirmed; any other hide (the close
    // button, which only hides the popup, the back key, a close-all) buys nothing.
    void Buy();
    // Bought: the unlock notice. Not bought: every popup closes.
    void Purchased(bool isSuccess);
    // Bound to the confirm button: the purchase is wanted, and the popup hides.
    void Confirm();

private:
    bool isConfirmed = false;
};
