// UIPopupUnlockCharacter: the notice that congratulates the player on a newly unlocked robot: a
// fanfare, the robot's name and its icon.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "game/data/DataRecords.h"
#include "game/ui/PopupContracts.h"
#include "game/ui/UIIcon.h"

class UIPopupUnlockCharacter : public engine::Behaviour,
                               public IPopupStore<PopupType::UnlockCharacter, CharacterData> {
public:
    // The atlas of robot icons in the common content.
    static constexpr const char* iconAtlasName = "RobotIcons";

    engine::Ref<engine::UI::LocalizedText> nameText;
    engine::Ref<UIIcon> icon;

    void SetCharacterData(CharacterData data) { characterData = std::move(data); }
    const CharacterData& GetCharacterData() const { return characterData; }

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    void Store(const CharacterData& record) override { SetCharacterData(record); }
    void Init() override { SetUI(); }
    void SetUI();

private:
    CharacterData characterData;
};
