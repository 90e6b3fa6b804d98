// The part unlock confirmation popup: its confirm button shows the part's rewarded advertisement.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/data/DataRecords.h"
#include "game/flow/UiWidgets.h"
#include "game/ui/PopupContracts.h"

class UIBuyAssemblyPartCheckPopUp : public engine::Behaviour,
                                    public IPopupInit<PopupType::BuyParts, CharacterPieceData> {
public:
    engine::Ref<widgets::Text> infoText;
    engine::Ref<widgets::Button> conformButton;

    // Called by the popup manager when it shows the popup.
    void Init(CharacterPieceData characterPieceData) override;
    // The rewarded advertisement; on success the notice, the part, then this popup closes.
    void SetPart(const CharacterPieceData& characterPieceData);

    void Fields(engine::FieldVisitor& v) override;
};
