// UIMoveCharacterPopUp: the small popup the robot collection opens for a robot: play it now, or go
// to the hub with its cell centred. Only an owned robot can be played from here; a locked one is
// found in the hub, where it can be unlocked.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "game/data/DataRecords.h"
#include "game/flow/UiWidgets.h"
#include "game/ui/PopupContracts.h"
#include "game/ui/UIIcon.h"

class UIMoveCharacterPopUp : public engine::Behaviour, public IPopupInit<PopupType::BuySelectCharacter, int> {
public:
    static constexpr const char* iconAtlasName = "RobotIcons";

    CharacterData characterData;
    engine::Ref<widgets::Text> InfoText;  // the robot's name
    engine::Ref<widgets::Text> messageText;  // asks to play an owned robot, or to find a locked one
    engine::Ref<engine::GameObject> conformButton;  // the play button
    engine::Ref<UIIcon> icon;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);
    void OnDestroy() override;

    void Init(int characterId) override;
    // The robot already chosen: close the popups and stay; another: choose it, load its stage's
    // group under the loading panel, then open its stage.
    void ShowSelectCharacter();
    // Opens the hub on the robot's own cell: the hub opens on page CharacterId - 1, the page of
    // robot `id`, so CharacterId becomes the robot's id.
    void ShowBuyCharacter();

private:
    void HandlerPlayGroupLoaded();
    uint64_t loadToken_ = 0;
};
