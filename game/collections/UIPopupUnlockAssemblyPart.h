// UIPopupUnlockAssemblyPart: the notice that congratulates the player on a newly unlocked assembly
// part, with the part's picture filling the notice's frame.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "game/assembly/AssemblyPartSettings.h"
#include "game/data/DataRecords.h"
#include "game/flow/UiWidgets.h"
#include "game/ui/PopupContracts.h"

class UIPopupUnlockAssemblyPart : public engine::Behaviour,
                                  public IPopupStore<PopupType::UnlockAssemblyPart, CharacterPieceData> {
public:
    AssemblyPartSettings assemblyPartSettings;
    engine::Ref<engine::UI::LocalizedText> congratulateText;
    engine::Ref<engine::UI::Image> partsImage;
    // Part of the popup's art; not used by its operations.
    engine::Ref<engine::UI::Image> bgImage;

    void SetCharacterPieceData(CharacterPieceData data) { characterPieceData = std::move(data); }
    const CharacterPieceData& GetCharacterPieceData() const { return characterPieceData; }

    void Fields(engine::FieldVisitor& v) override;
    void CheckSettings(std::vector<std::string>& problems) const override;
    static void Methods(engine::MethodTable& t);

    void Store(const CharacterPieceData& record) override { SetCharacterPieceData(record); }
    void Init() override { SetUI(); }
    // Heading "Congratulate" and the part's picture from its robot's atlas, as large as fits in
    // the picture's frame (the size the notice gives it), its proportions kept.
    void SetUI();

private:
    CharacterPieceData characterPieceData;
    engine::Vector2 frame_{0, 0};
};
