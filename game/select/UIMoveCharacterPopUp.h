// UIMoveCharacterPopUp: the small popup the robot collection opens for a robot: play it now, or go
// to the hub with its cell centred.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/data/DataRecords.h"
#include "game/flow/UiWidgets.h"
#include "game/ui/PopupContracts.h"

class UIMoveCharacterPopUp : public engine::Behaviour, public IPopupInit<PopupType::BuySelectCharacter, int> {
public:
    CharacterData characterData;
    engine::Ref<widgets::Text> InfoText;
    engine::Ref<engine::GameObject> conformButton;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    void Init(int characterId) override;
    // The robot already chosen: close the popups and stay; another: choose it and open its stage.
    void ShowSelectCharacter();
    // Opens the hub on the robot's own cell: the hub opens on page CharacterId - 1, the page of
    // robot `id`, so CharacterId becomes the robot's id.
    void ShowBuyCharacter();
};
