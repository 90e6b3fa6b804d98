// UIBuyCharacterSkillCheckPopUp: the confirmation that unlocks a skill without an advertisement.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "game/data/DataRecords.h"
#include "game/flow/UiWidgets.h"
#include "game/ui/PopupContracts.h"

class UIBuyCharacterSkillCheckPopUp : public engine::Behaviour,
                                      public IPopupInit<PopupType::BuySkill, CharacterSkillData> {
public:
    engine::Ref<engine::UI::LocalizedText> infoText;
    engine::Ref<engine::UI::Button> conformButton;

    void Fields(engine::FieldVisitor& v) override;
    // The question "GetSkill"; the confirm button's only listener becomes SetSKill(skill).
    void Init(CharacterSkillData skill) override;
    // Grants the skill, opens its notice and closes this popup's object.
    void SetSKill(CharacterSkillData skill);
};
