// The assembly mode choice popup: keeps the robot it was opened for; its buttons are scene links.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/data/DataRecords.h"
#include "game/flow/UiWidgets.h"
#include "game/ui/PopupContracts.h"

class UISelectAssemblyCheckPopup : public engine::Behaviour,
                                   public IPopupInit<PopupType::SelectAssembly, CharacterData> {
public:
    CharacterData characterData;
    engine::Ref<widgets::Text> infoText;
    engine::Ref<widgets::Button> dinoModeButton;
    engine::Ref<widgets::Button> carModeButton;
    engine::Ref<widgets::Text> count;

    void Init(CharacterData data) override { characterData = std::move(data); }

    void Fields(engine::FieldVisitor& v) override;
};
